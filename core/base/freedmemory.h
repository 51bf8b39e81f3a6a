#pragma once

// Gives back to the system the memory freed since the last call. glibc keeps freed memory
// in its heaps until asked, and each thread that allocates gets a heap of its own: after a
// command over a long list, the lines, names and results it let go (tens of megabytes at
// 100,000 files, some in the heaps of threads that have ended) would otherwise stay with
// the process and add up from command to command. Called once a command is over.
void giveBackFreedMemory();

// Holds glibc to 8 heaps for the whole process, whatever the number of threads: each reading
// thread otherwise gets a heap of its own (up to 64 read the tags), and what TagLib leaves
// scattered in them stays resident under every later command. Measured on the whole job over
// 300,000 files in 15,000 folders: the rename started at 224 MB and peaked at 278 MB with a
// heap per thread, at 186 and 234 MB with 8 (173 and 233 with 4), the tag reading as fast.
// Called first thing in a program's main, before any thread is started.
void boundMemoryHeaps();
