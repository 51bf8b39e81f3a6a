#include "core/rename/renamefailure.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

QString RenameFailure::informative(const QString &oldName, const QString &newName,
                                   const Failure &failure)
{
    return QStringLiteral("Файл: %1\nНовое имя: %2\nПричина: %3")
        .arg(oldName, newName, failure.reason);
}

bool RenameFailure::concernsFolder(const Failure &failure, const QByteArray &folder)
{
    switch (failure.systemError) {
    case EROFS:
    case EIO:
        return true;
    case EACCES:
    case EPERM:
        // Refused for the folder when it cannot be written to; otherwise for the one file
        // (a sticky folder guards each file by its owner).
        return !QFileInfo(QFile::decodeName(folder)).isWritable();
    case ENOENT:
    case ENOTDIR:
        // The folder gone, or replaced by something that is not a folder, rather than the
        // one file gone.
        return !QFileInfo(QFile::decodeName(folder)).isDir();
    default:
        return false;
    }
}
