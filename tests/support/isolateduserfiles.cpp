#include "tests/support/isolateduserfiles.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

void isolateUserFiles()
{
    static QTemporaryDir home;
    for (const auto &[variable, folder] :
         {std::pair{"XDG_CONFIG_HOME", "config"}, std::pair{"XDG_DATA_HOME", "data"},
          std::pair{"XDG_STATE_HOME", "state"}, std::pair{"XDG_CACHE_HOME", "cache"}})
        qputenv(variable, QFile::encodeName(home.filePath(QLatin1String(folder))));
    // In test mode QStandardPaths answers below the home directory, not the XDG folders.
    qputenv("HOME", QFile::encodeName(home.path()));
    QStandardPaths::setTestModeEnabled(true);
}
