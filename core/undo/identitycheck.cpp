/*
 * Decides whether an entry of a folder is still the file a batch renamed. The identity that look()
 * returns goes to isBatchsFile(), which adds the folder's answer about inodes and leaves the
 * verdict to static functions that work on their arguments alone. The folder handle and that
 * answer are filled in at first use without a lock, so threads must not share an object.
 */
#include "core/undo/identitycheck.h"

#include "core/base/pathjoin.h"
#include "core/names/filenamerules.h"

namespace {
// FAT keeps modification times in steps of two seconds, rounded down.
constexpr qint64 fatTimeStepNs = qint64(2) * 1000 * 1000 * 1000;
} // namespace

IdentityCheck::IdentityCheck(const platform::FileSystem &fileSystem, QByteArray folder)
    : m_fileSystem(fileSystem), m_folder(std::move(folder))
{}

const platform::DirectoryHandle &IdentityCheck::directory()
{
    // A handle that failed to open is kept too: later looks go by the full path instead of trying
    // again.
    if (!m_directory)
        m_directory = m_fileSystem.openDirectory(m_folder);
    return *m_directory;
}

bool IdentityCheck::stableInodes()
{
    if (!m_stableInodes) {
        const Outcome<QByteArray> type = m_fileSystem.fileSystemType(m_folder);
        // An unreadable type counts as stable, the stricter choice: device and inode must then
        // match as well.
        m_stableInodes = !type || hasStableInodes(type.value());
    }
    return *m_stableInodes;
}

Outcome<platform::EntryStatus> IdentityCheck::look(const QByteArray &name)
{
    const platform::DirectoryHandle &folder = directory();
    return folder.isOpen() ? m_fileSystem.statusOf(folder, name)
                           : m_fileSystem.statusOf(folder, joinPath(m_folder, name));
}

bool IdentityCheck::isBatchsFile(const RenameJournal::Pair &pair, const QByteArray &name,
                                 const platform::FileIdentity &now, qint64 batchStartNs)
{
    return belongsToBatch(pair, name, now, stableInodes(), batchStartNs);
}

bool IdentityCheck::belongsToBatch(const RenameJournal::Pair &pair, const QByteArray &name,
                                   const platform::FileIdentity &now, bool stableInodes,
                                   qint64 batchStartNs)
{
    if (!pair.temporaryName.isEmpty() && name == pair.temporaryName)
        return true;
    // A file the journal does not know is never taken for the batch's by its name alone.
    const std::optional<platform::FileIdentity> &recorded = pair.currentIdentity();
    if (!recorded)
        return false;
    if (sameFile(*recorded, now, stableInodes))
        return true;
    // With a start at 11 s, a time of 10 s passes, since the limit is 9 s. A start of 0 means
    // unknown and would let nearly every time pass, so it is ruled out first.
    return !stableInodes && pair.outcome == RenameJournal::PairOutcome::Unknown &&
           batchStartNs > 0 && now.size == recorded->size &&
           now.modifiedNs >= batchStartNs - fatTimeStepNs;
}

bool IdentityCheck::sameFile(const platform::FileIdentity &recorded,
                             const platform::FileIdentity &now, bool stableInodes)
{
    if (recorded.size != now.size || recorded.modifiedNs != now.modifiedNs)
        return false;
    return !stableInodes || (recorded.device == now.device && recorded.inode == now.inode);
}

// The prefix also matches longer types such as fuseblk.
bool IdentityCheck::hasStableInodes(QByteArrayView fileSystemType)
{
    // FUSE numbers the files it is asked about as it goes, whatever the driver behind it.
    return FileNameRules::systemOfType(fileSystemType) != FileNameRules::System::Windows &&
           !fileSystemType.startsWith("fuse");
}
