#include "core/platform/posixfilestore.h"

#include "core/base/pathjoin.h"
#include "core/platform/boundedread.h"
#include "core/platform/durability.h"
#include "core/platform/filesystem.h"

#include <QRandomGenerator>
#include <QScopeGuard>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Every byte written, across short writes and interruptions; the system's error number
// where it refuses.
Outcome<void> writeAll(int fd, QByteArrayView bytes)
{
    const char *data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return Failure::fromErrno(errno);
        }
        data += written;
        left -= written;
    }
    return {};
}

class PosixAppendedFile : public AppendedFile {
public:
    explicit PosixAppendedFile(int fd) : m_fd(fd) {}
    ~PosixAppendedFile() override { ::close(m_fd); }
    PosixAppendedFile(const PosixAppendedFile &) = delete;
    PosixAppendedFile &operator=(const PosixAppendedFile &) = delete;

    Outcome<void> append(QByteArrayView bytes) override { return writeAll(m_fd, bytes); }

private:
    int m_fd;
};

Failure refused(int error, Refusal refusal)
{
    Failure failure = Failure::fromErrno(error);
    failure.refusal = int(refusal);
    return failure;
}

// A fresh file beside the one it will replace, in the store's folder, readable and
// writable by the user alone.
int createBeside(const DirectoryHandle &folder, const QByteArray &name, QByteArray &temporaryName)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        temporaryName = name + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 16);
        const int fd = ::openat(folder.descriptor(), temporaryName.constData(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// The store's own files are opened as a careful program opens its state: never through a
// symbolic link (O_NOFOLLOW), never waiting on a named pipe put in their place
// (O_NONBLOCK), and only when they are regular files of the user's that no one else may
// write, as the open file itself tells (fstat), so nothing can be swapped in between.
Outcome<int> openOwnFile(const DirectoryHandle &folder, const QByteArray &name, int flags)
{
    const int fd = ::openat(folder.descriptor(), name.constData(),
                            flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno == ELOOP ? refused(ELOOP, Refusal::FileIsLink) : Failure::fromErrno(errno);
    auto closeUnlessKept = qScopeGuard([fd] { ::close(fd); });
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return Failure::fromErrno(errno);
    if (!S_ISREG(info.st_mode))
        return refused(EINVAL, S_ISDIR(info.st_mode)    ? Refusal::Directory
                               : S_ISFIFO(info.st_mode) ? Refusal::Pipe
                               : S_ISSOCK(info.st_mode) ? Refusal::Socket
                                                        : Refusal::Device);
    if (info.st_uid != ::geteuid())
        return refused(EPERM, Refusal::FileOfOther);
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return refused(EPERM, Refusal::FileOpenToOthers);
    closeUnlessKept.dismiss();
    return fd;
}

// An own file for appending, locked: the lock says the batch it belongs to is under way.
Outcome<std::unique_ptr<AppendedFile>> openLocked(const DirectoryHandle &folder,
                                                  const QByteArray &name, bool afresh)
{
    const Outcome<int> opened = openOwnFile(folder, name, O_WRONLY | O_APPEND | O_CREAT);
    if (!opened)
        return opened.failure();
    auto file = std::make_unique<PosixAppendedFile>(opened.value());
    if (::flock(opened.value(), LOCK_EX | LOCK_NB) != 0)
        return Failure::fromErrno(errno == EAGAIN ? EWOULDBLOCK : errno);
    // Emptied only once locked and known to be a regular file of the store.
    if (afresh && ::ftruncate(opened.value(), 0) != 0)
        return Failure::fromErrno(errno);
    return std::unique_ptr<AppendedFile>(std::move(file));
}

} // namespace

PosixFileStore::PosixFileStore(QByteArray folder) : m_folder(std::move(folder)) {}

QByteArray PosixFileStore::pathOf(const QByteArray &name) const
{
    return name.isEmpty() ? m_folder : joinPath(m_folder, name);
}

Outcome<DirectoryHandle> PosixFileStore::openFolder() const
{
    const int fd = ::open(m_folder.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        struct stat info {};
        if ((error == ELOOP || error == ENOTDIR) && ::lstat(m_folder.constData(), &info) == 0 &&
            S_ISLNK(info.st_mode))
            return refused(error, Refusal::FolderIsLink);
        return Failure::fromErrno(error);
    }
    DirectoryHandle folder(fd);
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return Failure::fromErrno(errno);
    if (info.st_uid != ::geteuid())
        return refused(EPERM, Refusal::FolderOfOther);
    // Widened by hand or by an older version: whatever others put in meanwhile is theirs,
    // and each file is refused on its own.
    if ((info.st_mode & 0077) != 0 && ::fchmod(fd, 0700) != 0)
        return refused(errno, Refusal::FolderOpenToOthers);
    return folder;
}

Outcome<void> PosixFileStore::makeFolder()
{
    // Each missing folder from the top down, as mkdir -p makes them.
    for (qsizetype slash = m_folder.indexOf('/', 1);; slash = m_folder.indexOf('/', slash + 1)) {
        const QByteArray part = slash < 0 ? m_folder : m_folder.left(slash);
        // The store's own folder is its owner's alone: the journals name the user's folders.
        if (::mkdir(part.constData(), slash < 0 ? 0700 : 0777) != 0 && errno != EEXIST)
            return Failure::fromErrno(errno);
        if (slash < 0)
            break;
    }
    const Outcome<DirectoryHandle> folder = openFolder();
    if (!folder)
        return folder.failure();
    return {};
}

// By hand rather than QSaveFile: QSaveFile keeps only a text of why a write, its sync or
// its rename failed, not the system's error number, and ignores a failed sync.
Outcome<void> PosixFileStore::writeWhole(const QByteArray &name, const Pieces &pieces)
{
    const Outcome<DirectoryHandle> folder = openFolder();
    if (!folder)
        return folder.failure();
    const int dirfd = folder.value().descriptor();
    QByteArray temporaryName;
    const int fd = createBeside(folder.value(), name, temporaryName);
    if (fd < 0)
        return Failure::fromErrno(errno);
    bool committed = false;
    const auto cleanUp = qScopeGuard([&] {
        if (!committed)
            ::unlinkat(dirfd, temporaryName.constData(), 0);
    });
    Outcome<void> written;
    const bool complete = pieces([&](QByteArrayView piece) {
        written = writeAll(fd, piece);
        return written.ok();
    });
    if (written && !complete)
        written = Failure::fromErrno(EIO);
    if (written)
        written = syncFile(fd);
    if (::close(fd) != 0 && written)
        written = Failure::fromErrno(errno);
    if (!written)
        return written;
    if (::renameat(dirfd, temporaryName.constData(), dirfd, name.constData()) != 0)
        return Failure::fromErrno(errno);
    committed = true;
    // The rename that put the file in place is durable once its folder is synced.
    return syncFile(dirfd);
}

Outcome<std::unique_ptr<AppendedFile>> PosixFileStore::startAppending(const QByteArray &name)
{
    const Outcome<DirectoryHandle> folder = openFolder();
    if (!folder)
        return folder.failure();
    return openLocked(folder.value(), name, true);
}

Outcome<std::unique_ptr<AppendedFile>> PosixFileStore::lock(const QByteArray &name)
{
    const Outcome<DirectoryHandle> folder = openFolder();
    if (!folder)
        return folder.failure();
    return openLocked(folder.value(), name, false);
}

Outcome<QByteArray> PosixFileStore::read(const QByteArray &name, qsizetype maxBytes) const
{
    const Outcome<DirectoryHandle> folder = openFolder();
    if (!folder)
        return folder.failure();
    const Outcome<int> opened = openOwnFile(folder.value(), name, O_RDONLY);
    if (!opened)
        return opened.failure();
    const int fd = opened.value();
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    return readAtMost(fd, maxBytes);
}

Outcome<QList<QByteArray>> PosixFileStore::list() const
{
    const Outcome<DirectoryHandle> folder = openFolder();
    if (!folder) {
        if (folder.failure().systemError == ENOENT && folder.failure().refusal == 0)
            return QList<QByteArray>();
        return folder.failure();
    }
    // The listing gets a descriptor of its own, which closedir closes.
    const int listed = ::dup(folder.value().descriptor());
    DIR *dir = listed < 0 ? nullptr : ::fdopendir(listed);
    if (!dir) {
        const int error = errno;
        if (listed >= 0)
            ::close(listed);
        return Failure::fromErrno(error);
    }
    const auto closeDir = qScopeGuard([dir] { ::closedir(dir); });
    QList<QByteArray> names;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.append(name);
    }
    return names;
}

void PosixFileStore::remove(const QByteArray &name)
{
    if (const Outcome<DirectoryHandle> folder = openFolder())
        ::unlinkat(folder.value().descriptor(), name.constData(), 0);
}

} // namespace platform
