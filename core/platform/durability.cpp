/*
 * Wraps fsync for open files and for directories, turning a failed call into a Failure made from
 * errno.
 */
#include "core/platform/durability.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

Outcome<void> syncFile(int descriptor)
{
    if (::fsync(descriptor) != 0)
        return Failure::fromErrno(errno);
    return {};
}

Outcome<void> syncDirectory(const QByteArray &path)
{
    const int descriptor = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return Failure::fromErrno(errno);
    // The result is taken before close, which could overwrite errno.
    Outcome<void> synced = syncFile(descriptor);
    ::close(descriptor);
    return synced;
}

} // namespace platform
