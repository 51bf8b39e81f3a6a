#include "saferename.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#ifdef Q_OS_LINUX
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#endif

namespace {

QString join(const QString &directory, const QString &name)
{
    return directory.endsWith(QLatin1Char('/')) ? directory + name
                                                : directory + QLatin1Char('/') + name;
}

// QFile::rename refuses to replace an existing file: renameat2() with RENAME_NOREPLACE
// where the file system has it, and an existence check by file id elsewhere.
RenameResult qtRename(const QString &from, const QString &to)
{
    QFile file(from);
    if (file.rename(to))
        return {true, {}};
    return {false, file.errorString()};
}

// On Linux the kernel's no-replace rename is called directly: QFile::rename checks both
// names with a stat of its own first, which doubles the system calls of a batch. File
// systems without the flag (some FUSE and network ones) answer EINVAL, kernels without
// the call ENOSYS; those go through QFile::rename, which then checks by file id.
RenameResult plainRename(const QString &from, const QString &to)
{
#ifdef Q_OS_LINUX
    if (::renameat2(AT_FDCWD, QFile::encodeName(from).constData(), AT_FDCWD,
                    QFile::encodeName(to).constData(), RENAME_NOREPLACE) == 0)
        return {true, {}};
    const int error = errno;
    if (error != EINVAL && error != ENOSYS)
        return {false, qt_error_string(error)};
#endif
    return qtRename(from, to);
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
    const QString oldPath = join(directory, oldName);
    const QString newPath = join(directory, newName);
    QString tempPath;
    RenameResult first;
    for (int attempt = 0; attempt < 16; ++attempt) {
        tempPath = join(directory, QStringLiteral(".kolvane-rename-%1.tmp")
                                       .arg(QRandomGenerator::global()->generate64(), 16, 16,
                                            QLatin1Char('0')));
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
    return plainRename(join(directory, oldName), join(directory, newName));
}
