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
