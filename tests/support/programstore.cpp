/*
 * Makes one store on first use and empties it name by name.
 */
#include "tests/support/programstore.h"

#include <QFile>
#include <QStandardPaths>

platform::PosixFileStore &programStore()
{
    // The path is worked out once, so the home must be set before the first call.
    static platform::PosixFileStore store(
        QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
                          QStringLiteral("/journals")));
    return store;
}

void clearProgramStore()
{
    if (const auto names = programStore().list(); names) {
        for (const QByteArray &name : names.value())
            programStore().remove(name);
    }
}
