/*
 * Turns the result of fsync into an Outcome.
 */
#include "core/platform/durability.h"

#include <cerrno>
#include <unistd.h>

namespace platform {

Outcome<void> syncFile(int descriptor)
{
    // errno is read before another call can overwrite it.
    if (::fsync(descriptor) != 0)
        return Failure::fromErrno(errno);
    return {};
}

} // namespace platform
