#pragma once

#include "core/base/outcome.h"
#include "core/journal/renamejournal.h"
#include "core/platform/filesystem.h"

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

// Whether the file under a name of a folder still is the one a batch renamed, from the
// identity the journal recorded. Device and inode tell a file apart from one put in its
// place; size and modification time also catch a copy written over it. On the file systems
// of Windows (FAT, exFAT, NTFS, SMB shares) and those through FUSE the inode is made up by
// the driver and may change across mounts, so there only size and modification time are
// compared. The folder is opened and its file system looked up once, at the first look.
class IdentityCheck {
public:
    IdentityCheck(const platform::FileSystem &fileSystem, QByteArray folder);

    // One look at the entry under name, a link taken as itself.
    Outcome<platform::EntryStatus> look(const QByteArray &name);
    // Whether the entry found under name (now, from look()) is the file the pair's batch
    // renamed; batchStartNs is when the batch began (see belongsToBatch).
    bool isBatchsFile(const RenameJournal::Pair &pair, const QByteArray &name,
                      const platform::FileIdentity &now, qint64 batchStartNs);
    // Whether the folder's file system keeps a file's inode across mounts.
    bool stableInodes();

    // The decision itself. A file under the pair's temporary name is the batch's: the name
    // is unique to it. A pair without a recorded identity (journals of earlier versions) is
    // never the batch's by its name alone. Otherwise the file must be the one recorded (sameFile),
    // with one exception where inodes are not stable: a pair whose outcome is not known (done after
    // the last marks that reached the disk) has only the identity from before its rename,
    // which such drivers may have given a new time; its file counts as the batch's when
    // it has the recorded size and a time not older than the batch's start (less FAT's two
    // seconds, by which it rounds times down).
    static bool belongsToBatch(const RenameJournal::Pair &pair, const QByteArray &name,
                               const platform::FileIdentity &now, bool stableInodes,
                               qint64 batchStartNs);
    static bool sameFile(const platform::FileIdentity &recorded, const platform::FileIdentity &now,
                         bool stableInodes);
    static bool hasStableInodes(QByteArrayView fileSystemType);

private:
    const platform::DirectoryHandle &directory();

    const platform::FileSystem &m_fileSystem;
    QByteArray m_folder;
    std::optional<platform::DirectoryHandle> m_directory;
    std::optional<bool> m_stableInodes;
};
