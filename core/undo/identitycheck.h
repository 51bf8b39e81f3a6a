#pragma once

#include "core/platform/filesystem.h"

#include <QByteArray>

#include <optional>

// Whether the file under a name of a folder still is the one a batch renamed, from the
// identity the journal recorded. Device and inode tell a file apart from one put in its
// place; size and modification time also catch a copy written over it. On the file systems
// of Windows (FAT, exFAT, NTFS, SMB shares) the inode is made up by the driver and may
// change across mounts, so there only size and modification time are compared. The folder
// is opened and its file system looked up once, at the first check.
class IdentityCheck {
public:
    IdentityCheck(const platform::FileSystem &fileSystem, QByteArray folder);

    bool stillIs(const QByteArray &name, const platform::FileIdentity &recorded);
    static bool sameFile(const platform::FileIdentity &recorded, const platform::FileIdentity &now,
                         bool stableInodes);

private:
    const platform::FileSystem &m_fileSystem;
    QByteArray m_folder;
    std::optional<platform::DirectoryHandle> m_directory;
    bool m_stableInodes = true;
};
