#include "ui/app/programservices.h"

#include <QFile>
#include <QStandardPaths>

namespace {

QByteArray dataFolder()
{
    return QFile::encodeName(
        QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation));
}

} // namespace

ProgramServices::ProgramServices() : m_store(dataFolder() + "/journals") {}

platform::Services ProgramServices::services()
{
    // Reading the mount table asks no mounted file system; the volumes answer through
    // the drive selector's probe, which never waits for them.
    return {m_fileSystem,
            m_store,
            m_clock,
            &m_folderWatch,
            [this] { return platform::readMountTable(m_fileSystem); },
            platform::queryVolume};
}
