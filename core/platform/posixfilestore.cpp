#include "core/platform/posixfilestore.h"

#include "core/base/pathjoin.h"
#include "core/platform/durability.h"

#include <QRandomGenerator>
#include <QScopeGuard>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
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
        const int fd =
            ::open(temporaryPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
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
        if (::mkdir(part.constData(), 0777) != 0 && errno != EEXIST)
            return Failure::fromErrno(errno);
        if (slash < 0)
            break;
    }
    struct stat info {};
    if (::stat(m_folder.constData(), &info) != 0)
        return Failure::fromErrno(errno);
    if (!S_ISDIR(info.st_mode))
        return Failure::fromErrno(ENOTDIR);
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
    const int fd = ::open(pathOf(name).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return Failure::fromErrno(errno);
    return std::unique_ptr<AppendedFile>(std::make_unique<PosixAppendedFile>(fd));
}

Outcome<QByteArray> PosixFileStore::read(const QByteArray &name, qsizetype maxBytes) const
{
    const int fd = ::open(pathOf(name).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return Failure::fromErrno(errno);
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return Failure::fromErrno(errno);
    QByteArray bytes;
    bytes.resize(std::min<qsizetype>(qsizetype(info.st_size), maxBytes));
    qsizetype filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + filled, size_t(bytes.size() - filled));
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return Failure::fromErrno(errno);
        }
        filled += got;
    }
    bytes.truncate(filled);
    return bytes;
}

void PosixFileStore::remove(const QByteArray &name)
{
    ::unlink(pathOf(name).constData());
}

} // namespace platform
