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

// A fresh file beside the one it will replace, created with the usual permissions (the
// umask applies, as for any file the program creates).
int createBeside(const QByteArray &path, QByteArray &temporaryPath)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        temporaryPath = path + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 16);
        const int fd = ::open(temporaryPath.constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// The store's own files are opened as a careful program opens its state: never through a
// symbolic link (O_NOFOLLOW), never waiting on a named pipe put in their place
// (O_NONBLOCK), and only when they are regular files.
Outcome<int> openOwnFile(const QByteArray &path, int flags)
{
    const int fd = ::open(path.constData(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0)
        return Failure::fromErrno(errno);
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        return Failure::fromErrno(error);
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        Failure failure = Failure::fromErrno(EINVAL);
        failure.refusal = int(S_ISDIR(info.st_mode)    ? Refusal::Directory
                              : S_ISFIFO(info.st_mode) ? Refusal::Pipe
                              : S_ISSOCK(info.st_mode) ? Refusal::Socket
                                                       : Refusal::Device);
        return failure;
    }
    return fd;
}

// An own file for appending, locked: the lock says the batch it belongs to is under way.
Outcome<std::unique_ptr<AppendedFile>> openLocked(const QByteArray &path, bool afresh)
{
    const Outcome<int> opened = openOwnFile(path, O_WRONLY | O_APPEND | O_CREAT);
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
    struct stat info {};
    if (::lstat(m_folder.constData(), &info) != 0)
        return Failure::fromErrno(errno);
    if (!S_ISDIR(info.st_mode))
        return Failure::fromErrno(ENOTDIR);
    if ((info.st_mode & 0077) != 0)
        (void)::chmod(m_folder.constData(), 0700); // a folder made before, by an older version
    return {};
}

// By hand rather than QSaveFile: QSaveFile keeps only a text of why a write, its sync or
// its rename failed, not the system's error number, and ignores a failed sync.
Outcome<void> PosixFileStore::writeWhole(const QByteArray &name, const Pieces &pieces)
{
    const QByteArray path = pathOf(name);
    QByteArray temporaryPath;
    const int fd = createBeside(path, temporaryPath);
    if (fd < 0)
        return Failure::fromErrno(errno);
    bool committed = false;
    const auto cleanUp = qScopeGuard([&] {
        if (!committed)
            ::unlink(temporaryPath.constData());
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
    if (::rename(temporaryPath.constData(), path.constData()) != 0)
        return Failure::fromErrno(errno);
    committed = true;
    // The rename that put the file in place is durable once its folder is synced.
    return syncDirectory(m_folder);
}

Outcome<std::unique_ptr<AppendedFile>> PosixFileStore::startAppending(const QByteArray &name)
{
    return openLocked(pathOf(name), true);
}

Outcome<std::unique_ptr<AppendedFile>> PosixFileStore::lock(const QByteArray &name)
{
    return openLocked(pathOf(name), false);
}

Outcome<QByteArray> PosixFileStore::read(const QByteArray &name, qsizetype maxBytes) const
{
    const Outcome<int> opened = openOwnFile(pathOf(name), O_RDONLY);
    if (!opened)
        return opened.failure();
    const int fd = opened.value();
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    return readAtMost(fd, maxBytes);
}

Outcome<qint64> PosixFileStore::modifiedAt(const QByteArray &name) const
{
    struct stat status {};
    if (::lstat(pathOf(name).constData(), &status) != 0)
        return Failure::fromErrno(errno);
    return qint64(status.st_mtim.tv_sec) * 1000 + status.st_mtim.tv_nsec / 1000000;
}

Outcome<QList<QByteArray>> PosixFileStore::list() const
{
    DIR *dir = ::opendir(m_folder.constData());
    if (!dir) {
        if (errno == ENOENT)
            return QList<QByteArray>();
        return Failure::fromErrno(errno);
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
    ::unlink(pathOf(name).constData());
}

} // namespace platform
