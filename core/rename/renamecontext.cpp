#include "core/rename/renamecontext.h"

#include "core/base/messages.h"
#include "core/base/pathjoin.h"
#include "core/journal/renamejournal.h"
#include "core/rename/saferename.h"

#include <algorithm>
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

// Looking the rules up costs a reading of the mount table, so it is done once per pass:
// for a name that could be refused, and for whether the folder's file system ignores case.
const FileNameRules &RenameContext::rules()
{
    if (!m_rules)
        m_rules = FileNameRules::forDirectory(m_fileSystem, m_folder);
    return *m_rules;
}

bool RenameContext::ignoresLetterCase(const QList<ListedFile> &listed)
{
    if (m_ignoresLetterCase)
        return *m_ignoresLetterCase;
    m_ignoresLetterCase = false;
    if (rules().system() != FileNameRules::System::Windows)
        return false;
    // A spelling that is itself listed tells nothing: a few names are tried at most, as a
    // file system that ignores case lists no two such names.
    constexpr int namesTried = 3;
    int tried = 0;
    const auto isListed = [&listed](const QByteArray &name) {
        return std::any_of(listed.cbegin(), listed.cend(),
                           [&name](const ListedFile &file) { return file.name == name; });
    };
    for (const ListedFile &file : listed) {
        const QByteArray &name = file.name;
        QByteArray other = name;
        for (char &c : other) {
            if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
                c = char(c ^ 0x20);
        }
        if (other == name)
            continue;
        if (!isListed(other)) {
            m_ignoresLetterCase = m_fileSystem.exists(directory(), entry(other));
            break;
        }
        if (++tried == namesTried)
            break;
    }
    return *m_ignoresLetterCase;
}

void RenameContext::shareFileSystemOf(RenameContext &other)
{
    m_rules = other.rules();
    m_ignoresLetterCase = other.m_ignoresLetterCase;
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

// The look after the rename rather than before it: one look per pair, and none can be
// outrun, as a directory put under the old name between a look and the rename would be.
Outcome<platform::FileIdentity>
RenameContext::lookAtRenamed(const QByteArray &name, const platform::FileIdentity *found) const
{
    const QByteArray renamedEntry = entry(name);
    const Outcome<platform::EntryStatus> status = m_fileSystem.statusOf(m_directory, renamedEntry);
    if (!status)
        return status.failure();
    switch (status.value().type) {
    case platform::EntryType::RegularFile:
        break;
    case platform::EntryType::Directory:
        return Failure::fromErrno(EISDIR);
    case platform::EntryType::SymbolicLink: {
        // A listed link leads to a regular file; only for a link is that looked up.
        const Outcome<platform::EntryKind> kind = m_fileSystem.kindIn(m_directory, renamedEntry);
        if (!kind)
            return kind.failure();
        if (kind.value() == platform::EntryKind::Directory)
            return Failure::fromErrno(EISDIR);
        if (kind.value() != platform::EntryKind::RegularFile)
            return Failure{0, Messages::notARegularFile()};
        break;
    }
    case platform::EntryType::Other:
        return Failure{0, Messages::notARegularFile()};
    }
    const platform::FileIdentity &now = status.value().identity;
    if (found && (found->device != now.device || found->inode != now.inode))
        return Failure{0, Messages::fileReplacedBeforeRename()};
    return now;
}

Outcome<platform::FileIdentity> RenameContext::rename(const QByteArray &oldName,
                                                      const QByteArray &newName,
                                                      const QByteArray &temporaryName,
                                                      qsizetype step,
                                                      const platform::FileIdentity *found)
{
    // A listed name comes from the directory itself, so it never holds a separator; the
    // check guards against a caller that made one up.
    if (!isListableName(newName) || !isListableName(oldName))
        return Failure{0, Messages::notAPlainFileName()};
    return renameListed(oldName, newName, temporaryName, step, found);
}

Outcome<platform::FileIdentity> RenameContext::renameListed(const QByteArray &oldName,
                                                            const QByteArray &newName,
                                                            const QByteArray &temporaryName,
                                                            qsizetype step,
                                                            const platform::FileIdentity *found)
{
    openFolder();
    if (oldName == newName)
        return lookAtRenamed(newName, found);
    // Refused before the file system is asked: FAT, exFAT and NTFS refuse such a name anyway,
    // and a FUSE FAT driver drops the file from its folder when it refuses the rename.
    if (const QByteArrayView utf8(newName);
        FileNameRules::mayBeRefused(utf8) && !rules().accepts(utf8))
        return Failure{0, Messages::nameRefusedByFileSystem()};
    const bool caseOnly = isCaseOnlyChange(oldName, newName);
    if (Outcome<void> moved = move(oldName, newName, caseOnly, temporaryName); !moved)
        return moved.failure();
    Outcome<platform::FileIdentity> landed = lookAtRenamed(newName, found);
    if (!landed) {
        // Not the listed file: whatever it is gets its name back.
        if (const Outcome<void> back = move(newName, oldName, caseOnly, temporaryName); !back)
            return Failure{
                landed.failure().systemError,
                Messages::leftUnderNewName(landed.failure().reason, QString::fromUtf8(newName))};
        return landed;
    }
    renamed(oldName, newName);
    // Where the old spelling no longer resolves, case is told apart and the new name was
    // created exactly as given. Elsewhere the file system may have kept its own spelling,
    // which only its listing shows: looked at once for the whole pass rather than once
    // per change, which on a folder of many such changes would read it over and over.
    if (caseOnly && m_fileSystem.exists(directory(), entry(oldName)))
        m_unconfirmed.append({step, oldName, newName});
    return landed;
}

Outcome<void> RenameContext::move(const QByteArray &from, const QByteArray &to, bool caseOnly,
                                  const QByteArray &givenTemporary)
{
    if (caseOnly)
        return caseOnlyMove(from, to, givenTemporary);
    return m_fileSystem.renameWithoutReplacing(directory(), entry(from), entry(to));
}

// A letter-case-only change. Where the file system ignores case, both spellings name the
// same file and a plain rename only recognises that when both report one file id, which
// FUSE file systems do not promise. So go through a hidden temporary name: old to
// temporary, then temporary to new, each refusing to replace. Where the file system tells
// case apart and another file already has the new spelling, the second step fails and the
// first is undone.
Outcome<void> RenameContext::caseOnlyMove(const QByteArray &from, const QByteArray &to,
                                          const QByteArray &givenTemporary)
{
    const platform::DirectoryHandle &folder = directory();
    const QByteArray fromEntry = entry(from);
    const QByteArray toEntry = entry(to);
    QByteArray tempName;
    QByteArray tempEntry;
    Outcome<void> first;
    // A name the journal gave is the only one it knows of, so it gets no second try.
    const int attempts = givenTemporary.isEmpty() ? 16 : 1;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        tempName = givenTemporary.isEmpty() ? RenameJournal::temporaryName() : givenTemporary;
        tempEntry = entry(tempName);
        first = m_fileSystem.renameWithoutReplacing(folder, fromEntry, tempEntry);
        // Another try only where the temporary name was taken.
        if (first || !m_fileSystem.exists(folder, fromEntry) ||
            !m_fileSystem.exists(folder, tempEntry))
            break;
    }
    if (!first)
        return first;

    const Outcome<void> second = m_fileSystem.renameWithoutReplacing(folder, tempEntry, toEntry);
    if (!second) {
        if (!m_fileSystem.renameWithoutReplacing(folder, tempEntry, fromEntry))
            return Failure{second.failure().systemError,
                           Messages::leftUnderTemporaryName(second.failure().reason,
                                                            QString::fromLatin1(tempName))};
        return second;
    }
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
