#pragma once

#include <string>
#include <vector>

// The floor: the system work of the whole job done by a plain POSIX loop, with nothing on
// top. Read the directory and sort it (byte order); open, seek to 128 bytes before the
// end, read 128 bytes and close each file; rename each file with renameat2 and
// RENAME_NOREPLACE; read the directory again. The program's steps are measured against
// these.
struct FloorTimes {
    double scan = 0;
    double tags = 0;
    double rename = 0;
    double rescan = 0;
};

class Floor {
public:
    explicit Floor(std::string directory);

    // One timed pass; afterwards the files get their old names back (not timed). Throws
    // std::runtime_error when a system call fails.
    // The floor's lists are the benchmark's own: what they held goes back to the system
    // after each run, so that the process's peak memory stays the program's.
    FloorTimes run();
    // The scan alone, timed.
    double scan() const;
    // The tag reads of run() alone (open, seek, read the ID3v1 record, close), on the
    // threads the program's tag commands read on (core/tags/parallelreader.h: as many at
    // once, with their descriptor tables): the fair floor of READMP3TAG. The listing
    // before them is not timed.
    double parallelTags() const;
    // What READTAGS reads of each file, read raw on the same threads: open, the length
    // (fstat), the first 4 KB and, past them, the last 160 bytes, close.
    double parallelTagBytes() const;

private:
    FloorTimes runOnce();
    std::vector<std::string> listMp3Files() const;

    std::string m_directory;
};
