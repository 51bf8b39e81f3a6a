#include "bench/pagecache.h"

#include <fcntl.h>
#include <unistd.h>

bool dropPageCache()
{
    // Dirty pages are not dropped: written back first, they are.
    ::sync();
    const int fd = ::open("/proc/sys/vm/drop_caches", O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, "3", 1) == 1;
    ::close(fd);
    return ok;
}
