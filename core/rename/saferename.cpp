#include "core/rename/saferename.h"

#include "core/base/messages.h"
#include "core/base/pathjoin.h"
#include "core/journal/renamejournal.h"
#include "core/names/filenamerules.h"
#include "core/platform/filesystem.h"

#include <QDeadlineTimer>
#include <QFile>

#include <cerrno>

namespace {

bool listsExactName(const platform::FileSystem &fileSystem, const QByteArray &directory,
                    const QByteArray &wanted)
{
    bool found = false;
    // Only the names are compared: no entry is looked up.
    const auto compare = [&](QByteArrayView entry) {
        found = found || entry == wanted;
        return false;
    };
    return fileSystem.readDirectory(directory, compare, {}) && found;
}

// A letter-case-only change. Where the file system ignores case, both spellings name the
// same file and QFile only recognises that when both report one file id, which FUSE file
// systems do not promise. So go through a hidden temporary name: old to temporary, then
// temporary to new, each refusing to replace. Where the file system tells case apart and
// another file already has the new spelling, the second step fails and the first is undone.
Outcome<void> caseOnlyRename(const platform::FileSystem &fileSystem, const QByteArray &directory,
                             const QByteArray &oldName, const QByteArray &newName,
                             const QByteArray &givenTemporary)
{
    const QByteArray oldPath = joinPath(directory, oldName);
    const QByteArray newPath = joinPath(directory, newName);
    QByteArray tempName;
    QByteArray tempPath;
    Outcome<void> first;
    // A name the journal gave is the only one it knows of, so it gets no second try.
    const int attempts = givenTemporary.isEmpty() ? 16 : 1;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        tempName = givenTemporary.isEmpty() ? RenameJournal::temporaryName() : givenTemporary;
        tempPath = joinPath(directory, tempName);
        first = fileSystem.renameWithoutReplacing(oldPath, tempPath);
        // Another try only where the temporary name was taken.
        if (first || !fileSystem.exists(oldPath) || !fileSystem.exists(tempPath))
            break;
    }
    if (!first)
        return first;

    const Outcome<void> second = fileSystem.renameWithoutReplacing(tempPath, newPath);
    if (!second) {
        if (!fileSystem.renameWithoutReplacing(tempPath, oldPath))
            return Failure{second.failure().systemError,
                           Messages::leftUnderTemporaryName(second.failure().reason,
                                                            QString::fromLatin1(tempName))};
        return second;
    }
    // Where the old spelling no longer resolves, case is told apart and the new name was
    // created exactly as given. Elsewhere the file system may have kept its own spelling.
    if (fileSystem.exists(oldPath) && !listsExactName(fileSystem, directory, newName))
        return Failure{0, Messages::letterCaseNotTaken()};
    return {};
}

// The rules of the folder's file system. Looking them up costs a reading of the mount
// table, so for a second at a time the last folder's answer is used again: a folder of
// 100,000 names that all hold a ':' then costs one lookup, not 100,000.
const FileNameRules &rulesOfFolder(const QString &directory)
{
    thread_local QString folder;
    thread_local FileNameRules rules;
    thread_local QDeadlineTimer fresh;
    if (folder != directory || fresh.hasExpired()) {
        folder = directory;
        rules = FileNameRules::forDirectory(directory);
        fresh.setRemainingTime(1000);
    }
    return rules;
}

// The listed name must still name a regular file (or a link to one): a directory or a
// broken link that took its place is not what the user saw listed.
Outcome<void> checkStillAFile(const platform::FileSystem &fileSystem, const QByteArray &path)
{
    const Outcome<platform::EntryKind> kind = fileSystem.kindOf(path);
    if (!kind)
        return kind.failure();
    switch (kind.value()) {
    case platform::EntryKind::RegularFile:
        return {};
    case platform::EntryKind::Directory:
        return Failure::fromErrno(EISDIR);
    case platform::EntryKind::Other:
        break;
    }
    return Failure{0, Messages::notARegularFile()};
}

} // namespace

bool isUnsafeFileName(const QString &name)
{
    return name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
           name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
           name.contains(QChar(0));
}

bool isUnsafeFileName(const QByteArray &name)
{
    return name.isEmpty() || name == "." || name == ".." || name.contains('/') ||
           name.contains('\\') || name.contains('\0');
}

bool isListableName(const QByteArray &name)
{
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/') &&
           !name.contains('\0');
}

Outcome<void> renameEntryWithoutReplacing(const QByteArray &directory, const QByteArray &oldName,
                                          const QByteArray &newName,
                                          const QByteArray &temporaryName,
                                          const platform::FileSystem &fileSystem)
{
    // A listed name comes from the directory itself, so it never holds a separator; the
    // check guards against a caller that made one up.
    if (!isListableName(newName) || !isListableName(oldName))
        return Failure{0, Messages::notAPlainFileName()};
    if (oldName == newName)
        return {};
    const QByteArray oldPath = joinPath(directory, oldName);
    if (Outcome<void> file = checkStillAFile(fileSystem, oldPath); !file)
        return file;
    // Refused before the file system is asked: FAT, exFAT and NTFS refuse such a name anyway,
    // and a FUSE FAT driver drops the file from its folder when it refuses the rename. The
    // folder's file system is looked up only for a name that could be refused.
    if (const QString name = QString::fromUtf8(newName);
        FileNameRules::mayBeRefused(name) &&
        !rulesOfFolder(QFile::decodeName(directory)).accepts(name))
        return Failure{0, Messages::nameRefusedByFileSystem()};
    if (isCaseOnlyChange(oldName, newName))
        return caseOnlyRename(fileSystem, directory, oldName, newName, temporaryName);
    return fileSystem.renameWithoutReplacing(oldPath, joinPath(directory, newName));
}

Outcome<void> renameWithoutReplacing(const QString &directory, const QByteArray &oldName,
                                     const QString &newName, const platform::FileSystem &fileSystem,
                                     const QByteArray &temporaryName)
{
    if (isUnsafeFileName(newName))
        return Failure{0, Messages::notAPlainFileName()};
    return renameEntryWithoutReplacing(QFile::encodeName(directory), oldName, newName.toUtf8(),
                                       temporaryName, fileSystem);
}

bool isCaseOnlyChange(const QByteArray &oldName, const QByteArray &newName)
{
    return oldName != newName &&
           QString::fromUtf8(oldName).compare(QString::fromUtf8(newName), Qt::CaseInsensitive) == 0;
}
