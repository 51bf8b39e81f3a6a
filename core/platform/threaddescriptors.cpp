/*
 * Detaches the calling thread's descriptor table through unshare.
 */
#include "core/platform/threaddescriptors.h"

#include <sched.h>

namespace platform {

bool useOwnDescriptorTable()
{
    // CLONE_FILES needs no privilege, unlike most namespace flags.
    return ::unshare(CLONE_FILES) == 0;
}

} // namespace platform
