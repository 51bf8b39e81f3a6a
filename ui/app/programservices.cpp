/*
 * Encodes the journals folder's path into file-name bytes, the form the store takes.
 */
#include "ui/app/programservices.h"

#include <QFile>
#include <QStandardPaths>

ProgramServices::ProgramServices()
    : m_store(
          QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
                            QStringLiteral("/journals")))
{}
