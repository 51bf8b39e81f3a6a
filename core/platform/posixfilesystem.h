#pragma once

#include "core/platform/filesystem.h"

namespace platform {

// The file system through POSIX and Linux system calls. The program is for Linux: names
// are raw bytes, and a rename that never replaces needs renameat2.
class PosixFileSystem : public FileSystem {
public:
    Outcome<void> readDirectory(const QByteArray &path, const EntryFilter &wanted,
                                const EntrySink &add) const override;
    DirectoryHandle openDirectory(const QByteArray &path) const override;
    // openat with O_NOFOLLOW and O_DIRECTORY, then fstat.
    Outcome<OpenedFolder> openFolderBelow(const DirectoryHandle &parent,
                                          const QByteArray &name) const override;
    // getdents64 on the folder's own descriptor.
    Outcome<void> readFolder(const DirectoryHandle &folder, const EntryFilter &wanted,
                             const FolderEntrySink &add) const override;
    int openRegularFile(const DirectoryHandle &directory, const QByteArray &name) const override;
    Outcome<qsizetype> readEnd(const DirectoryHandle &directory, const QByteArray &name,
                               std::span<char> buffer) const override;
    Outcome<QByteArray> readFile(const QByteArray &path, qsizetype maxBytes) const override;
    Outcome<EntryKind> kindOf(const QByteArray &path) const override;
    Outcome<EntryKind> kindIn(const DirectoryHandle &directory,
                              const QByteArray &name) const override;
    bool exists(const DirectoryHandle &directory, const QByteArray &name) const override;
    // renameat2 with RENAME_NOREPLACE; where the file system lacks the flag, a hard link
    // and an unlink; where it has no hard links either, a look and a rename.
    Outcome<void> renameWithoutReplacing(const DirectoryHandle &directory, const QByteArray &from,
                                         const QByteArray &to) const override;
    bool isWritable(const QByteArray &path) const override;
    // statvfs for the mount, FS_IOC_GETFLAGS for the immutable flag where the file system
    // keeps it, faccessat with the effective ids for the permission.
    Outcome<void> checkWritable(const QByteArray &path) const override;
    Outcome<FileIdentity> identityAt(const QByteArray &path) const override;
    // QStorageInfo, which reads the mount table and names FUSE mounts as the kernel does.
    Outcome<QByteArray> fileSystemType(const QByteArray &path) const override;
    Outcome<EntryStatus> statusOf(const DirectoryHandle &directory,
                                  const QByteArray &name) const override;

    // The two fallbacks of the rename on their own, for file systems without the flag.
    // A hard link never replaces, and a link plus an unlink is a rename.
    static Outcome<void> linkThenUnlink(const DirectoryHandle &directory, const QByteArray &from,
                                        const QByteArray &to);
    // Look, then rename: leaves a short window in which a file another program creates
    // under the new name would be replaced. Only for file systems without hard links (FAT).
    static Outcome<void> lookThenRename(const DirectoryHandle &directory, const QByteArray &from,
                                        const QByteArray &to);
};

} // namespace platform
