#include "core/rename/renamecontext.h"

#include "core/base/messages.h"
#include "core/base/pathjoin.h"
#include "core/journal/renamejournal.h"
#include "core/rename/saferename.h"

#include <cerrno>

namespace {

Outcome<QSet<QByteArray>> readFolderNames(const platform::FileSystem &fileSystem,
                                          const QByteArray &folder)
{
    QSet<QByteArray> names;
    // Only the names are kept: no entry is looked up.
    const auto keep = [&names](QByteArrayView name) {
        names.insert(name.toByteArray());
        return false;
    };
    if (Outcome<void> read = fileSystem.readDirectory(folder, keep, {}); !read)
        return read.failure();
    return names;
}

// The listed name must still name a regular file (or a link to one): a directory or a
// broken link that took its place is not what the user saw listed.
Outcome<void> checkStillAFile(const platform::FileSystem &fileSystem,
                              const platform::DirectoryHandle &directory, const QByteArray &name)
{
    const Outcome<platform::EntryKind> kind = fileSystem.kindIn(directory, name);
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

RenameContext::RenameContext(const platform::FileSystem &fileSystem, QByteArray folder)
    : m_fileSystem(fileSystem), m_folder(std::move(folder))
{}

Outcome<void> RenameContext::readNames()
{
    Outcome<QSet<QByteArray>> read = readFolderNames(m_fileSystem, m_folder);
    if (!read)
        return read.failure();
    m_names = std::move(read).value();
    m_namesRead = true;
    return {};
}

// Looking the rules up costs a reading of the mount table, so it is done once per pass and
// only for a name that could be refused: a folder of 100,000 names that all hold a ':' then
// costs one lookup, and one of plain names none.
const FileNameRules &RenameContext::rules()
{
    if (!m_rules)
        m_rules = FileNameRules::forDirectory(m_fileSystem, m_folder);
    return *m_rules;
}

// Opened at the first rename and kept for the pass: every rename then looks up two names
// in it rather than the folder's whole path twice. The renames stay in the folder the
// pass began in even when another one is put in its place meanwhile.
const platform::DirectoryHandle &RenameContext::directory()
{
    if (!m_directoryOpened) {
        m_directory = m_fileSystem.openDirectory(m_folder);
        m_directoryOpened = true;
    }
    return m_directory;
}

QByteArray RenameContext::entry(const QByteArray &name) const
{
    // Where the folder could not be opened, the names go as paths and fail as such.
    return m_directory.isOpen() ? name : joinPath(m_folder, name);
}

void RenameContext::renamed(const QByteArray &from, const QByteArray &to)
{
    if (!m_namesRead)
        return;
    m_names.remove(from);
    m_names.insert(to);
}

Outcome<void> RenameContext::lookAt(const QByteArray &oldName) const
{
    return checkStillAFile(m_fileSystem, m_directory, entry(oldName));
}

Outcome<void> RenameContext::rename(const QByteArray &oldName, const QByteArray &newName,
                                    const QByteArray &temporaryName, qsizetype step)
{
    return renameAfterLook(nullptr, oldName, newName, temporaryName, step);
}

Outcome<void> RenameContext::renameLookedAt(const Outcome<void> &look, const QByteArray &oldName,
                                            const QByteArray &newName,
                                            const QByteArray &temporaryName, qsizetype step)
{
    return renameAfterLook(&look, oldName, newName, temporaryName, step);
}

// look is the look at oldName the caller took, or null for one taken here.
Outcome<void> RenameContext::renameAfterLook(const Outcome<void> *look, const QByteArray &oldName,
                                             const QByteArray &newName,
                                             const QByteArray &temporaryName, qsizetype step)
{
    // A listed name comes from the directory itself, so it never holds a separator; the
    // check guards against a caller that made one up.
    if (!isListableName(newName) || !isListableName(oldName))
        return Failure{0, Messages::notAPlainFileName()};
    if (oldName == newName)
        return {};
    openFolder();
    const QByteArray oldEntry = entry(oldName);
    if (Outcome<void> file = look ? *look : lookAt(oldName); !file)
        return file;
    // Refused before the file system is asked: FAT, exFAT and NTFS refuse such a name anyway,
    // and a FUSE FAT driver drops the file from its folder when it refuses the rename.
    if (const QByteArrayView utf8(newName);
        FileNameRules::mayBeRefused(utf8) && !rules().accepts(utf8))
        return Failure{0, Messages::nameRefusedByFileSystem()};
    if (isCaseOnlyChange(oldName, newName))
        return caseOnlyRename(oldName, newName, temporaryName, step);
    Outcome<void> done = m_fileSystem.renameWithoutReplacing(directory(), oldEntry, entry(newName));
    if (done)
        renamed(oldName, newName);
    return done;
}

// A letter-case-only change. Where the file system ignores case, both spellings name the
// same file and a plain rename only recognises that when both report one file id, which
// FUSE file systems do not promise. So go through a hidden temporary name: old to
// temporary, then temporary to new, each refusing to replace. Where the file system tells
// case apart and another file already has the new spelling, the second step fails and the
// first is undone.
Outcome<void> RenameContext::caseOnlyRename(const QByteArray &oldName, const QByteArray &newName,
                                            const QByteArray &givenTemporary, qsizetype step)
{
    const platform::DirectoryHandle &folder = directory();
    const QByteArray oldEntry = entry(oldName);
    const QByteArray newEntry = entry(newName);
    QByteArray tempName;
    QByteArray tempEntry;
    Outcome<void> first;
    // A name the journal gave is the only one it knows of, so it gets no second try.
    const int attempts = givenTemporary.isEmpty() ? 16 : 1;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        tempName = givenTemporary.isEmpty() ? RenameJournal::temporaryName() : givenTemporary;
        tempEntry = entry(tempName);
        first = m_fileSystem.renameWithoutReplacing(folder, oldEntry, tempEntry);
        // Another try only where the temporary name was taken.
        if (first || !m_fileSystem.exists(folder, oldEntry) ||
            !m_fileSystem.exists(folder, tempEntry))
            break;
    }
    if (!first)
        return first;

    const Outcome<void> second = m_fileSystem.renameWithoutReplacing(folder, tempEntry, newEntry);
    if (!second) {
        if (!m_fileSystem.renameWithoutReplacing(folder, tempEntry, oldEntry))
            return Failure{second.failure().systemError,
                           Messages::leftUnderTemporaryName(second.failure().reason,
                                                            QString::fromLatin1(tempName))};
        return second;
    }
    renamed(oldName, newName);
    // Where the old spelling no longer resolves, case is told apart and the new name was
    // created exactly as given. Elsewhere the file system may have kept its own spelling,
    // which only its listing shows: looked at once for the whole pass rather than once
    // per change, which on a folder of many such changes would read it over and over.
    if (m_fileSystem.exists(folder, oldEntry))
        m_unconfirmed.append({step, oldName, newName});
    return {};
}

QList<RenameContext::LetterCaseChange> RenameContext::unconfirmedLetterCase()
{
    QList<LetterCaseChange> untaken;
    if (m_unconfirmed.isEmpty())
        return untaken;
    const Outcome<void> read = readNames();
    for (LetterCaseChange &change : m_unconfirmed) {
        if (!read || !m_names.contains(change.newName))
            untaken.append(std::move(change));
    }
    m_unconfirmed.clear();
    return untaken;
}

bool RenameContext::concernsFolder(const Failure &failure) const
{
    switch (failure.systemError) {
    case EROFS:
    case EIO:
        return true;
    case EACCES:
    case EPERM:
        // Refused for the folder when it cannot be written to; otherwise for the one file
        // (a sticky folder guards each file by its owner).
        return !m_fileSystem.isWritable(m_folder);
    case ENOENT:
    case ENOTDIR: {
        // The folder gone, or replaced by something that is not a folder, rather than the
        // one file gone.
        const Outcome<platform::EntryKind> kind = m_fileSystem.kindOf(m_folder);
        return !kind || kind.value() != platform::EntryKind::Directory;
    }
    default:
        return false;
    }
}
