#include "core/platform/posixfilesystem.h"

#include "core/platform/boundedread.h"

#include <QScopeGuard>
#include <QStorageInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <stdio.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

EntryKind kindOfMode(mode_t mode)
{
    return S_ISREG(mode)   ? EntryKind::RegularFile
           : S_ISDIR(mode) ? EntryKind::Directory
                           : EntryKind::Other;
}

// The entry type from readdir answers for most entries; only links and entries of unknown
// type cost a stat, and a link counts by what it leads to.
EntryKind kindOfEntry(int directoryFd, const dirent &entry)
{
    switch (entry.d_type) {
    case DT_REG:
        return EntryKind::RegularFile;
    case DT_DIR:
        return EntryKind::Directory;
    case DT_LNK:
    case DT_UNKNOWN: {
        struct stat info {};
        if (::fstatat(directoryFd, entry.d_name, &info, 0) != 0)
            return EntryKind::Other;
        return kindOfMode(info.st_mode);
    }
    default:
        return EntryKind::Other;
    }
}

bool isDotOrDotDot(const char *name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// The error numbers with which link() says the file system has no hard links at all.
bool meansNoHardLinks(int error)
{
    return error == EPERM || error == EOPNOTSUPP || error == ENOSYS;
}

// A descriptor for the *at calls: a handle that is not open stands for the working
// directory, so that names given to it are read as paths.
int descriptorOf(const DirectoryHandle &directory)
{
    return directory.isOpen() ? directory.descriptor() : AT_FDCWD;
}

Outcome<void> linkThenUnlinkTelling(int dirFd, const QByteArray &from, const QByteArray &to,
                                    bool *noHardLinks)
{
    // Flags 0: the entry itself is linked, a symbolic link as a link, as link() does.
    if (::linkat(dirFd, from.constData(), dirFd, to.constData(), 0) != 0) {
        const int error = errno;
        if (noHardLinks)
            *noHardLinks = meansNoHardLinks(error);
        return Failure::fromErrno(error);
    }
    if (::unlinkat(dirFd, from.constData(), 0) == 0)
        return {};
    // The file keeps its old name: take the new one away again.
    const int error = errno;
    ::unlinkat(dirFd, to.constData(), 0);
    return Failure::fromErrno(error);
}

Outcome<void> lookThenRenameAt(int dirFd, const QByteArray &from, const QByteArray &to)
{
    struct stat status {};
    if (::fstatat(dirFd, to.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0)
        return Failure::fromErrno(EEXIST);
    if (errno != ENOENT)
        return Failure::fromErrno(errno);
    if (::renameat(dirFd, from.constData(), dirFd, to.constData()) == 0)
        return {};
    return Failure::fromErrno(errno);
}

// renameat2 with RENAME_NOREPLACE; where the file system lacks the flag, a hard link and
// an unlink; where it has no hard links either, a look and a rename.
Outcome<void> renameWithoutReplacingAt(int dirFd, const QByteArray &from, const QByteArray &to)
{
    if (::renameat2(dirFd, from.constData(), dirFd, to.constData(), RENAME_NOREPLACE) == 0)
        return {};
    if (errno != EINVAL && errno != ENOSYS)
        return Failure::fromErrno(errno);
    // A file system without the flag (FUSE, some network file systems).
    bool noHardLinks = false;
    Outcome<void> linked = linkThenUnlinkTelling(dirFd, from, to, &noHardLinks);
    if (linked || !noHardLinks)
        return linked;
    return lookThenRenameAt(dirFd, from, to);
}

Failure refused(int error, Refusal refusal)
{
    return Failure{error, {}, int(refusal)};
}

} // namespace

DirectoryHandle::~DirectoryHandle()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

DirectoryHandle::DirectoryHandle(DirectoryHandle &&other) noexcept
    : m_descriptor(std::exchange(other.m_descriptor, -1))
{}

DirectoryHandle &DirectoryHandle::operator=(DirectoryHandle &&other) noexcept
{
    std::swap(m_descriptor, other.m_descriptor);
    return *this;
}

// The directory read by hand: QDir and QDirIterator build a QFileInfo and match a
// wildcard expression for every entry, which at 100,000 entries costs several times the
// reading itself.
Outcome<void> PosixFileSystem::readDirectory(const QByteArray &path, const EntryFilter &wanted,
                                             const EntrySink &add) const
{
    DIR *dir = ::opendir(path.constData());
    if (!dir)
        return Failure::fromErrno(errno);
    const int dirFd = ::dirfd(dir);
    int error = 0;
    for (;;) {
        // readdir tells the end from a failure only through errno.
        errno = 0;
        const dirent *entry = ::readdir(dir);
        if (!entry) {
            error = errno;
            break;
        }
        if (isDotOrDotDot(entry->d_name))
            continue;
        const QByteArrayView name(entry->d_name, qsizetype(std::strlen(entry->d_name)));
        if (wanted(name))
            add(name, kindOfEntry(dirFd, *entry));
    }
    ::closedir(dir);
    if (error != 0)
        return Failure::fromErrno(error);
    return {};
}

Outcome<OpenedFolder> PosixFileSystem::openFolderBelow(const DirectoryHandle &parent,
                                                       const QByteArray &name) const
{
    const int fd = ::openat(descriptorOf(parent), name.constData(),
                            O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return Failure::fromErrno(errno);
    DirectoryHandle handle(fd);
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return Failure::fromErrno(errno);
    return OpenedFolder{
        std::move(handle),
        FileIdentity{quint64(info.st_dev), quint64(info.st_ino), qint64(info.st_size),
                     qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec}};
}

// getdents64 itself rather than readdir: readdir takes a descriptor over (fdopendir) and
// closes it, while a walk keeps the folder's descriptor to open the folders within it.
Outcome<void> PosixFileSystem::readFolder(const DirectoryHandle &folder, const EntryFilter &wanted,
                                          const FolderEntrySink &add) const
{
    const int fd = folder.descriptor();
    // As large as glibc's own readdir buffer: a folder of ten files is one call.
    alignas(dirent64) char buffer[32 * 1024];
    for (;;) {
        const ssize_t got = ::getdents64(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return Failure::fromErrno(errno);
        }
        if (got == 0)
            return {};
        for (ssize_t at = 0; at < got;) {
            const auto *entry = reinterpret_cast<const dirent64 *>(buffer + at);
            at += entry->d_reclen;
            if (isDotOrDotDot(entry->d_name))
                continue;
            const QByteArrayView name(entry->d_name, qsizetype(std::strlen(entry->d_name)));
            if (!wanted(name))
                continue;
            bool link = entry->d_type == DT_LNK;
            EntryKind kind = EntryKind::Other;
            switch (entry->d_type) {
            case DT_REG:
                kind = EntryKind::RegularFile;
                break;
            case DT_DIR:
                kind = EntryKind::Directory;
                break;
            case DT_LNK:
            case DT_UNKNOWN: {
                struct stat info {};
                if (entry->d_type == DT_UNKNOWN) {
                    if (::fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0)
                        break;
                    link = S_ISLNK(info.st_mode);
                    if (!link) {
                        kind = kindOfMode(info.st_mode);
                        break;
                    }
                }
                if (::fstatat(fd, entry->d_name, &info, 0) == 0)
                    kind = kindOfMode(info.st_mode);
                break;
            }
            default:
                break;
            }
            add(name, kind, link);
        }
    }
}

DirectoryHandle PosixFileSystem::openDirectory(const QByteArray &path) const
{
    // O_PATH: a handle for lookups only, which needs no read permission on the directory.
    return DirectoryHandle(::open(path.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
}

int PosixFileSystem::openRegularFile(const DirectoryHandle &directory, const QByteArray &name) const
{
    // Non-blocking, so that a pipe put in a file's place cannot hang the command; regular
    // files ignore the flag.
    const int fd =
        ::openat(descriptorOf(directory), name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The four system calls themselves: QFile adds two stat calls per file (one as it opens,
// one for the size) and a file engine, which at 100,000 files nearly triples the time of
// the tag command.
Outcome<qsizetype> PosixFileSystem::readEnd(const DirectoryHandle &directory,
                                            const QByteArray &name, std::span<char> buffer) const
{
    // Non-blocking, so that a pipe put in a file's place cannot hang the command; regular
    // files ignore the flag.
    const int fd =
        ::openat(descriptorOf(directory), name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return Failure::fromErrno(errno);
    ssize_t got = -1;
    // A file shorter than the buffer fails the positioning.
    if (::lseek(fd, -off_t(buffer.size()), SEEK_END) >= 0) {
        do {
            got = ::read(fd, buffer.data(), buffer.size());
        } while (got < 0 && errno == EINTR);
    }
    const int error = errno;
    ::close(fd);
    // A directory opens but does not read.
    if (got < 0 && error == EISDIR)
        return Failure::fromErrno(EISDIR);
    return qsizetype(got < 0 ? 0 : got);
}

Outcome<QByteArray> PosixFileSystem::readFile(const QByteArray &path, qsizetype maxBytes) const
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return Failure::fromErrno(errno);
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return Failure::fromErrno(errno);
    if (S_ISDIR(info.st_mode))
        return refused(EISDIR, Refusal::Directory);
    if (S_ISFIFO(info.st_mode))
        return refused(0, Refusal::Pipe);
    if (S_ISSOCK(info.st_mode))
        return refused(0, Refusal::Socket);
    if (!S_ISREG(info.st_mode))
        return refused(0, Refusal::Device);
    if (info.st_size > maxBytes)
        return refused(EFBIG, Refusal::TooLarge);

    // Read to the end rather than to the size, but never past the limit by more than the
    // one byte that tells a file grown meanwhile; files of /proc report no size at all.
    Outcome<QByteArray> bytes = readAtMost(fd, maxBytes + 1);
    if (bytes && bytes.value().size() > maxBytes)
        return refused(EFBIG, Refusal::TooLarge);
    return bytes;
}

Outcome<EntryKind> PosixFileSystem::kindOf(const QByteArray &path) const
{
    struct stat info {};
    if (::stat(path.constData(), &info) != 0)
        return Failure::fromErrno(errno);
    return kindOfMode(info.st_mode);
}

Outcome<EntryKind> PosixFileSystem::kindIn(const DirectoryHandle &directory,
                                           const QByteArray &name) const
{
    struct stat info {};
    if (::fstatat(descriptorOf(directory), name.constData(), &info, 0) != 0)
        return Failure::fromErrno(errno);
    return kindOfMode(info.st_mode);
}

bool PosixFileSystem::exists(const DirectoryHandle &directory, const QByteArray &name) const
{
    struct stat info {};
    return ::fstatat(descriptorOf(directory), name.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}

// Not QFile::rename: when the system rename fails it falls back to copying the contents
// and removing the original, which is not a rename, and it spends extra system calls on
// every file.
Outcome<void> PosixFileSystem::renameWithoutReplacing(const DirectoryHandle &directory,
                                                      const QByteArray &from,
                                                      const QByteArray &to) const
{
    return renameWithoutReplacingAt(descriptorOf(directory), from, to);
}

Outcome<void> PosixFileSystem::linkThenUnlink(const DirectoryHandle &directory,
                                              const QByteArray &from, const QByteArray &to)
{
    return linkThenUnlinkTelling(descriptorOf(directory), from, to, nullptr);
}

Outcome<void> PosixFileSystem::lookThenRename(const DirectoryHandle &directory,
                                              const QByteArray &from, const QByteArray &to)
{
    return lookThenRenameAt(descriptorOf(directory), from, to);
}

bool PosixFileSystem::isWritable(const QByteArray &path) const
{
    return ::access(path.constData(), W_OK) == 0;
}

Outcome<void> PosixFileSystem::checkWritable(const QByteArray &path) const
{
    struct statvfs volume {};
    if (::statvfs(path.constData(), &volume) != 0)
        return Failure::fromErrno(errno);
    if (volume.f_flag & ST_RDONLY)
        return Failure::fromErrno(EROFS);
    // The kernel refuses every change in an immutable folder, root's too; file systems
    // without the flag answer ENOTTY or EOPNOTSUPP and are judged by the permission alone.
    const int folder = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
    if (folder >= 0) {
        int flags = 0;
        const bool immutable = ::ioctl(folder, FS_IOC_GETFLAGS, &flags) == 0 &&
                               (flags & (FS_IMMUTABLE_FL | FS_APPEND_FL)) != 0;
        ::close(folder);
        if (immutable)
            return refused(EPERM, Refusal::Immutable);
    }
    // Write to make and remove entries, search to reach them, as the renames will.
    if (::faccessat(AT_FDCWD, path.constData(), W_OK | X_OK, AT_EACCESS) != 0)
        return Failure::fromErrno(errno);
    return {};
}

Outcome<FileIdentity> PosixFileSystem::identityAt(const QByteArray &path) const
{
    struct stat info {};
    if (::stat(path.constData(), &info) != 0)
        return Failure::fromErrno(errno);
    return FileIdentity{quint64(info.st_dev), quint64(info.st_ino), qint64(info.st_size),
                        qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

Outcome<QByteArray> PosixFileSystem::fileSystemType(const QByteArray &path) const
{
    // QStorageInfo takes text: a name that is not UTF-8 would turn into another path (or
    // none). The mount is looked up from the longest leading part of the path that is
    // UTF-8, which lies on the same mount unless a mount point itself is below such a name.
    qsizetype cut = path.size();
    for (qsizetype from = 0; from < path.size();) {
        qsizetype to = path.indexOf('/', from);
        if (to < 0)
            to = path.size();
        if (!QByteArrayView(path).sliced(from, to - from).isValidUtf8()) {
            cut = from;
            break;
        }
        from = to + 1;
    }
    const QStorageInfo storage(QString::fromUtf8(path.first(cut)));
    if (!storage.isValid())
        return Failure::fromErrno(ENOENT);
    return storage.fileSystemType();
}

Outcome<EntryStatus> PosixFileSystem::statusOf(const DirectoryHandle &directory,
                                               const QByteArray &name) const
{
    struct stat info {};
    if (::fstatat(descriptorOf(directory), name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return Failure::fromErrno(errno);
    const EntryType type = S_ISREG(info.st_mode)   ? EntryType::RegularFile
                           : S_ISDIR(info.st_mode) ? EntryType::Directory
                           : S_ISLNK(info.st_mode) ? EntryType::SymbolicLink
                                                   : EntryType::Other;
    return EntryStatus{
        FileIdentity{quint64(info.st_dev), quint64(info.st_ino), qint64(info.st_size),
                     qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec},
        type};
}

} // namespace platform
