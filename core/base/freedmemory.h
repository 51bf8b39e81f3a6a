#pragma once

// Gives back to the system the memory freed since the last call. glibc keeps freed memory
// in its heaps until asked, and each thread that allocates gets a heap of its own: after a
// command over a long list, the lines, names and results it let go (tens of megabytes at
// 100,000 files, some in the heaps of threads that have ended) would otherwise stay with
// the process and add up from command to command. Called once a command is over.
void giveBackFreedMemory();
