/*
 * Points HOME and the XDG variables into one temporary tree, making each XDG folder before its
 * variable names it.
 */
#include "tests/support/isolatedstate.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

IsolatedState::IsolatedState()
{
    const QString home = m_home.path();
    qputenv("HOME", QFile::encodeName(home));
    for (const char *variable :
         {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
        // XDG_DATA_HOME, for example, gets the folder xdg_data_home under the temporary home.
        const QString folder = home + QLatin1Char('/') + QString::fromLatin1(variable).toLower();
        QDir().mkpath(folder);
        qputenv(variable, QFile::encodeName(folder));
    }
    QStandardPaths::setTestModeEnabled(true);
}
