#pragma once

#include <string>
#include <vector>

// The floor for a collection: the system work of listing a folder with every folder below
// it, done by a plain POSIX loop on one thread, with nothing on top. Each folder opened by
// openat relative to its parent (O_NOFOLLOW, so a link is not followed), looked at (fstat:
// another file system or a folder met again is not entered), read with getdents64; its MP3
// files (regular, "*.mp3" in any case, not hidden) sorted by their bytes, then its
// subfolders (not hidden) the same way, each within the same way. The program's listing of
// the tree is measured against this.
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

private:
    std::string m_directory;
};
