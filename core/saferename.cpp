#include "core/saferename.h"

#include "core/worklists.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

RenameResult failure(int error)
{
    return {false, QString::fromLocal8Bit(std::strerror(error))};
}

// Renames without ever replacing. QFile::rename is not used: when the system rename fails it
// falls back to copying the contents and removing the original, which is not a rename, and
// it spends extra system calls on every file.
RenameResult plainRename(const QString &from, const QString &to)
{
#ifdef Q_OS_LINUX
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) ==
        0)
        return {true, {}};
    if (errno != EINVAL && errno != ENOSYS)
        return failure(errno);

    // A file system without the flag (FUSE, some network file systems). A hard link never
    // replaces either, and a link plus an unlink is a rename.
    if (::link(source.constData(), target.constData()) == 0) {
        if (::unlink(source.constData()) == 0)
            return {true, {}};
        const int error = errno;
        ::unlink(target.constData());
        return failure(error);
    }
    if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS)
        return failure(errno);

    // No hard links either (FAT): look, then rename. This leaves a short window in which a
    // file created by another program under the new name would be replaced.
    struct stat status;
    if (::lstat(target.constData(), &status) == 0)
        return failure(EEXIST);
    if (errno != ENOENT)
        return failure(errno);
    if (::rename(source.constData(), target.constData()) == 0)
        return {true, {}};
    return failure(errno);
#else
    // Elsewhere QFile::rename is the no-replace rename the platform offers.
    QFile file(from);
    if (file.rename(to))
        return {true, {}};
    return {false, file.errorString()};
#endif
}

bool listsExactName(const QString &directory, const QString &name)
{
    QDirIterator it(directory,
                    QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        if (it.next(), it.fileName() == name)
            return true;
    }
    return false;
}

// A letter-case-only change. Where the file system ignores case, both spellings name the
// same file and QFile only recognises that when both report one file id, which FUSE file
// systems do not promise. So go through a hidden temporary name: old to temporary, then
// temporary to new, each refusing to replace. Where the file system tells case apart and
// another file already has the new spelling, the second step fails and the first is undone.
RenameResult caseOnlyRename(const QString &directory, const QString &oldName,
                            const QString &newName)
{
    const QString oldPath = WorkLists::joinPath(directory, oldName);
    const QString newPath = WorkLists::joinPath(directory, newName);
    QString tempPath;
    RenameResult first;
    for (int attempt = 0; attempt < 16; ++attempt) {
        tempPath = WorkLists::joinPath(directory, QStringLiteral(".kolvane-rename-%1.tmp")
                                                      .arg(QRandomGenerator::global()->generate64(),
                                                           16, 16, QLatin1Char('0')));
        first = plainRename(oldPath, tempPath);
        if (first.ok || !QFileInfo::exists(oldPath) || !QFileInfo::exists(tempPath))
            break;
    }
    if (!first.ok)
        return first;

    const RenameResult second = plainRename(tempPath, newPath);
    if (!second.ok) {
        const RenameResult back = plainRename(tempPath, oldPath);
        if (!back.ok)
            return {false, QStringLiteral("%1; the file is left as %2")
                               .arg(second.reason, QFileInfo(tempPath).fileName())};
        return second;
    }
    // Where the old spelling no longer resolves, case is told apart and the new name was
    // created exactly as given. Elsewhere the file system may have kept its own spelling.
    if (QFileInfo::exists(oldPath) && !listsExactName(directory, newName))
        return {false, QStringLiteral("the file system did not take the new letter case")};
    return {true, {}};
}

} // namespace

bool isUnsafeFileName(const QString &name)
{
    return name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
           name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
           name.contains(QChar(0));
}

RenameResult renameWithoutReplacing(const QString &directory, const QString &oldName,
                                    const QString &newName)
{
    if (isUnsafeFileName(newName) || isUnsafeFileName(oldName))
        return {false, QStringLiteral("not a plain file name")};
    if (oldName == newName)
        return {true, {}};
    if (oldName.compare(newName, Qt::CaseInsensitive) == 0)
        return caseOnlyRename(directory, oldName, newName);
    return plainRename(WorkLists::joinPath(directory, oldName),
                       WorkLists::joinPath(directory, newName));
}
