#include "core/renamefailure.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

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
        return ::access(folder.constData(), W_OK | X_OK) != 0;
    case ENOENT:
    case ENOTDIR: {
        // The folder gone, or replaced by something that is not a folder, rather than the
        // one file gone.
        struct stat status;
        return ::stat(folder.constData(), &status) != 0 || !S_ISDIR(status.st_mode);
    }
    default:
        return false;
    }
}
