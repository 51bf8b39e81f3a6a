/*
 * Passes two requests to glibc's malloc, ignoring whether either succeeded.
 */
#include "core/base/freedmemory.h"

#include <malloc.h>

void giveBackFreedMemory()
{
    ::malloc_trim(0);
}

void boundMemoryHeaps()
{
    ::mallopt(M_ARENA_MAX, 8);
}
