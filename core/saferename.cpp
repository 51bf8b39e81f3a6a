#include "core/saferename.h"

#include "core/renamejournal.h"
#include "core/undoplan.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#ifdef Q_OS_LINUX
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

QByteArray joined(const QByteArray &directory, const QByteArray &name)
{
    return directory.endsWith('/') ? directory + name : directory + '/' + name;
}

Failure ownFailure(const QString &reason)
{
    return Failure{0, reason};
}

#ifdef Q_OS_LINUX
// Renames without ever replacing. QFile::rename is not used: when the system rename fails it
// falls back to copying the contents and removing the original, which is not a rename, and
// it spends extra system calls on every file.
Outcome<void> plainRename(const QByteArray &source, const QByteArray &target)
{
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) ==
        0)
        return {};
    if (errno != EINVAL && errno != ENOSYS)
        return Failure::fromErrno(errno);

    // A file system without the flag (FUSE, some network file systems). A hard link never
    // replaces either, and a link plus an unlink is a rename.
    if (::link(source.constData(), target.constData()) == 0) {
        if (::unlink(source.constData()) == 0)
            return {};
        const int error = errno;
        ::unlink(target.constData());
        return Failure::fromErrno(error);
    }
    if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS)
        return Failure::fromErrno(errno);

    // No hard links either (FAT): look, then rename. This leaves a short window in which a
    // file created by another program under the new name would be replaced.
    struct stat status;
    if (::lstat(target.constData(), &status) == 0)
        return Failure::fromErrno(EEXIST);
    if (errno != ENOENT)
        return Failure::fromErrno(errno);
    if (::rename(source.constData(), target.constData()) == 0)
        return {};
    return Failure::fromErrno(errno);
}

bool exists(const QByteArray &path)
{
    struct stat status;
    return ::lstat(path.constData(), &status) == 0;
}

bool listsExactName(const QByteArray &directory, const QByteArray &name)
{
    DIR *dir = ::opendir(directory.constData());
    if (!dir)
        return false;
    bool found = false;
    while (const dirent *entry = ::readdir(dir)) {
        if (name == entry->d_name) {
            found = true;
            break;
        }
    }
    ::closedir(dir);
    return found;
}
#else
// Elsewhere QFile::rename is the no-replace rename the platform offers.
Outcome<void> plainRename(const QByteArray &source, const QByteArray &target)
{
    QFile file(QFile::decodeName(source));
    if (file.rename(QFile::decodeName(target)))
        return {};
    return ownFailure(file.errorString());
}

bool exists(const QByteArray &path)
{
    return QFileInfo::exists(QFile::decodeName(path));
}

bool listsExactName(const QByteArray &directory, const QByteArray &name)
{
    return QDir(QFile::decodeName(directory))
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System)
        .contains(QFile::decodeName(name));
}
#endif

// A letter-case-only change. Where the file system ignores case, both spellings name the
// same file and QFile only recognises that when both report one file id, which FUSE file
// systems do not promise. So go through a hidden temporary name: old to temporary, then
// temporary to new, each refusing to replace. Where the file system tells case apart and
// another file already has the new spelling, the second step fails and the first is undone.
// The temporary name is the one the rename journal holds for the pair, so that a file left
// under it by a crash is found again.
Outcome<void> caseOnlyRename(const QByteArray &directory, const QByteArray &oldName,
                             const QByteArray &newName, const QByteArray &temporaryName)
{
    const QByteArray oldPath = joined(directory, oldName);
    const QByteArray newPath = joined(directory, newName);
    const QByteArray tempPath =
        joined(directory, temporaryName.isEmpty() ? RenameJournal::temporaryName() : temporaryName);
    const Outcome<void> first = plainRename(oldPath, tempPath);
    if (!first)
        return first;

    const Outcome<void> second = plainRename(tempPath, newPath);
    if (!second) {
        if (!plainRename(tempPath, oldPath))
            return Failure{second.failure().systemError,
                           QStringLiteral("%1; файл остался под именем %2")
                               .arg(second.failure().reason,
                                    QFile::decodeName(tempPath.mid(directory.size() + 1)))};
        return second;
    }
    // Where the old spelling no longer resolves, case is told apart and the new name was
    // created exactly as given. Elsewhere the file system may have kept its own spelling.
    if (exists(oldPath) && !listsExactName(directory, newName))
        return ownFailure(QStringLiteral("Файловая система не приняла новый регистр букв"));
    return {};
}

} // namespace

bool isUnsafeFileName(const QByteArray &name)
{
    return name.isEmpty() || name == "." || name == ".." || name.contains('/') ||
           name.contains('\\') || name.contains('\0');
}

bool isUnsafeFileName(const QString &name)
{
    return name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
           name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
           name.contains(QChar(0));
}

Outcome<void> renameEntryWithoutReplacing(const QByteArray &directory, const QByteArray &oldName,
                                          const QByteArray &newName,
                                          const QByteArray &temporaryName)
{
    if (isUnsafeFileName(newName) || isUnsafeFileName(oldName))
        return ownFailure(
            QStringLiteral("Имя файла не может содержать «/» или «\\», быть «.» или «..»"));
    if (oldName == newName)
        return {};
    if (isCaseOnlyChange(oldName, newName))
        return caseOnlyRename(directory, oldName, newName, temporaryName);
    return plainRename(joined(directory, oldName), joined(directory, newName));
}

Outcome<void> renameWithoutReplacing(const QString &directory, const QString &oldName,
                                     const QString &newName, const QByteArray &temporaryName)
{
    if (isUnsafeFileName(newName) || isUnsafeFileName(oldName))
        return renameEntryWithoutReplacing({}, {}, {});
    return renameEntryWithoutReplacing(QFile::encodeName(directory), QFile::encodeName(oldName),
                                       QFile::encodeName(newName), temporaryName);
}
