#include "ui/app/programservices.h"

#include "core/journal/legacyjournal.h"

#include <QFile>
#include <QStandardPaths>

namespace {

QByteArray dataFolder()
{
    return QFile::encodeName(
        QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation));
}

} // namespace

ProgramServices::ProgramServices() : m_store(dataFolder() + "/journals")
{
    // The journal of the previous version, in the data folder itself, joins the history
    // before anything looks at it.
    platform::PosixFileStore dataFolderStore(dataFolder());
    adoptLegacyJournal(dataFolderStore, m_store);
}
