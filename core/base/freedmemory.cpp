/*
 * Trims glibc's heaps with zero padding, keeping no spare top space.
 */
#include "core/base/freedmemory.h"

#include <malloc.h>

void giveBackFreedMemory()
{
    ::malloc_trim(0);
}
