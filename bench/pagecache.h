#pragma once

// Empties the system's page cache and its caches of directory entries and inodes, so that
// the next step reads from the disk as on the first opening of a folder: sync, then 3
// written to /proc/sys/vm/drop_caches. False where this user may not (root only).
bool dropPageCache();
