/*
 * Reads a descriptor piece by piece into one growing buffer until end of file, the limit or an
 * error.
 */
#include "core/platform/boundedread.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace platform {

Outcome<QByteArray> readAtMost(int descriptor, qsizetype maxBytes)
{
    static constexpr qsizetype pieceSize = 1024 * 1024;
    QByteArray bytes;
    qsizetype filled = 0;
    while (filled < maxBytes) {
        const qsizetype want = std::min(pieceSize, maxBytes - filled);
        bytes.resize(filled + want);
        const ssize_t got = ::read(descriptor, bytes.data() + filled, size_t(want));
        if (got == 0)
            break;
        if (got < 0) {
            // A signal came before any byte was read; filled is unchanged, so the same piece is
            // asked for again.
            if (errno == EINTR)
                continue;
            return Failure::fromErrno(errno);
        }
        filled += got;
    }
    // Cuts off what the last resize added beyond the bytes read.
    bytes.truncate(filled);
    return bytes;
}

} // namespace platform
