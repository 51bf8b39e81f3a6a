#pragma once

#include <string>
#include <vector>

// The floor for a collection: the system work of the whole job on a folder with every folder
// below it, done by a plain POSIX loop on one thread, with nothing on top. Each folder opened by
// openat relative to its parent (O_NOFOLLOW, so a link is not followed), looked at (fstat:
// another file system or a folder met again is not entered), read with getdents64; its MP3
// files (regular, "*.mp3" in any case, not hidden) sorted by their bytes, then its
// subfolders (not hidden) the same way, each within the same way. Then, folder by folder,
// the tags: open, seek to 128 bytes before the end, read 128 bytes and close each file; the
// renames: renameat2 with RENAME_NOREPLACE each file within its folder; and the listing
// again. The program's listing of the tree and its whole job are measured against this.
struct TreeFloorTimes {
    double scan = 0;
    double tags = 0;
    double rename = 0;
    double rescan = 0;
    double job() const { return scan + tags + rename + rescan; }
};

class TreeFloor {
public:
    explicit TreeFloor(std::string directory);

    struct Folder {
        std::string path; // below the directory, "" for it
        std::vector<std::string> files;
    };

    // The scan, timed; throws std::runtime_error when the directory cannot be read. The
    // floor's lists go back to the system afterwards, so that the process's peak memory
    // stays the program's.
    double scan() const;
    // The listing itself, for a check of the program's.
    std::vector<Folder> list() const;
    // One timed pass of the whole job; afterwards the files get their old names back (not
    // timed). Throws std::runtime_error when a system call fails.
    TreeFloorTimes run() const;

private:
    std::string m_directory;
};
