/*
 * Lists a folder tree with direct system calls and times four steps over it: the listing, reading
 * file tails, renaming, and listing again. A Walk reads one open folder at a time and calls itself
 * for the folders below, collecting a Folder for each one it enters. list() runs a fresh Walk;
 * scan() and run() time list(), and run() goes on working from its first listing until the old
 * names are back. Failures come out of the public methods as std::runtime_error.
 */
#include "bench/treefloor.h"

#include "bench/stopwatch.h"
#include "core/base/freedmemory.h"

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <set>
#include <stdexcept>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

bool hasMp3Suffix(const char *name, size_t length)
{
    // A bare ".mp3" is too short to count; "a.MP3" has length 5 and is compared from offset 1,
    // ignoring case.
    return length > 4 && strcasecmp(name + length - 4, ".mp3") == 0;
}

struct Walk {
    dev_t device = 0;
    // Device and inode together identify a folder whatever path led to it, so a folder reachable
    // twice is entered once and a loop ends.
    std::set<std::pair<dev_t, ino_t>> seen;
    std::vector<TreeFloor::Folder> folders;

    // Reads the folder open as fd (and closes it), then the folders below it, depth first.
    void read(int fd, std::string path)
    {
        // read() owns fd, so it must close it on this early way out too. The insert comes last in
        // the condition, so only folders on the wanted device are remembered.
        struct stat info {};
        if (::fstat(fd, &info) != 0 || info.st_dev != device ||
            !seen.insert({info.st_dev, info.st_ino}).second) {
            ::close(fd);
            return;
        }
        std::vector<std::string> files;
        std::vector<std::string> subfolders;
        // The records are read in place through a dirent64 pointer, so the buffer needs that
        // type's alignment.
        alignas(dirent64) char buffer[32 * 1024];
        for (;;) {
            // A call returns as many whole records as fit, so a large folder takes several calls;
            // 0 marks its end.
            const ssize_t got = ::getdents64(fd, buffer, sizeof buffer);
            if (got <= 0)
                break;
            for (ssize_t at = 0; at < got;) {
                const auto *entry = reinterpret_cast<const dirent64 *>(buffer + at);
                // Moves on before the skip below; otherwise a skipped entry would be read again
                // for ever.
                at += entry->d_reclen;
                // The leading dot also covers "." and "..", which would otherwise lead the walk
                // out to the parent folder.
                if (entry->d_name[0] == '.')
                    continue;
                const size_t length = std::strlen(entry->d_name);
                // The type comes with the record, which saves a stat for each entry. A symbolic
                // link has a type of its own and matches neither branch.
                if (entry->d_type == DT_REG && hasMp3Suffix(entry->d_name, length))
                    files.emplace_back(entry->d_name, length);
                else if (entry->d_type == DT_DIR)
                    subfolders.emplace_back(entry->d_name, length);
            }
        }
        // The file system returns names in no promised order. std::string compares bytes, so
        // "B.mp3" comes before "a.mp3".
        std::sort(files.begin(), files.end());
        std::sort(subfolders.begin(), subfolders.end());
        // Added before the folders below it and even without MP3 files, so a parent precedes its
        // children. The path is copied because the children's paths are still built from it.
        folders.push_back({path, std::move(files)});
        for (const std::string &name : subfolders) {
            // The names are opened relative to fd, so fd has to stay open until the last subfolder
            // is done.
            const int below =
                ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            // The nested call closes below. Paths grow without a leading slash: "" and "a" give
            // "a", then "a" and "b" give "a/b".
            if (below >= 0)
                read(below, path.empty() ? name : path + '/' + name);
        }
        ::close(fd);
    }
};

} // namespace

TreeFloor::TreeFloor(std::string directory) : m_directory(std::move(directory)) {}

std::vector<TreeFloor::Folder> TreeFloor::list() const
{
    // Without O_NOFOLLOW here, the starting directory itself may be a link.
    const int root = ::open(m_directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (root < 0)
        throw std::runtime_error("cannot open the directory");
    struct stat info {};
    if (::fstat(root, &info) != 0) {
        ::close(root);
        throw std::runtime_error("cannot look at the directory");
    }
    Walk walk;
    // The starting folder's device bounds the walk; read() compares every folder with it, this one
    // included.
    walk.device = info.st_dev;
    walk.read(root, {});
    // A member of a local object is not moved by a plain return, so without std::move the whole
    // listing would be copied.
    return std::move(walk.folders);
}

double TreeFloor::scan() const
{
    double ms = 0;
    {
        // The inner block destroys the listing before giveBackFreedMemory() runs; declared
        // outside, it would still be in use then.
        std::vector<Folder> folders;
        ms = timeMs([&] { folders = list(); });
        if (folders.empty())
            throw std::runtime_error("the tree floor listed nothing");
    }
    giveBackFreedMemory();
    return ms;
}

namespace {

// Closes a descriptor on every way out.
struct Fd {
    int fd;
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

TreeFloorTimes TreeFloor::run() const
{
    TreeFloorTimes times;
    {
        std::vector<Folder> folders;
        times.scan = timeMs([&] { folders = list(); });
        // An empty path means the starting directory itself; "a/b" gives m_directory + "/a/b".
        const auto folderPath = [&](const Folder &folder) {
            return folder.path.empty() ? m_directory : m_directory + '/' + folder.path;
        };
        size_t tagged = 0;
        times.tags = timeMs([&] {
            char record[128];
            for (const Folder &folder : folders) {
                const Fd dir{::open(folderPath(folder).c_str(), O_RDONLY | O_DIRECTORY)};
                for (const std::string &name : folder.files) {
                    const int fd = ::openat(dir.fd, name.c_str(), O_RDONLY);
                    if (fd < 0)
                        continue;
                    // In a file shorter than 128 bytes the seek would land before the start and
                    // fails, so the file is not counted.
                    if (::lseek(fd, -128, SEEK_END) >= 0 && ::read(fd, record, 128) == 128 &&
                        record[0] == 'T' && record[1] == 'A' && record[2] == 'G')
                        ++tagged;
                    ::close(fd);
                }
            }
        });
        // Checked before the first rename, so a collection without tags is refused with its names
        // untouched.
        if (tagged == 0)
            throw std::runtime_error("the tree floor read no tag");
        // Names like the program's "01 - Artist - Title.mp3", numbered in each folder,
        // prepared before the clock runs.
        std::vector<std::vector<std::string>> targets(folders.size());
        // targets[f][i] belongs to folders[f].files[i], and both rename loops rely on that
        // pairing. The second file of a folder, "b.mp3", becomes "2 - renamed - b.mp3".
        for (size_t f = 0; f < folders.size(); ++f) {
            for (size_t i = 0; i < folders[f].files.size(); ++i)
                targets[f].push_back(std::to_string(i + 1) + " - renamed - " + folders[f].files[i]);
        }
        times.rename = timeMs([&] {
            for (size_t f = 0; f < folders.size(); ++f) {
                const Fd dir{::open(folderPath(folders[f]).c_str(), O_RDONLY | O_DIRECTORY)};
                for (size_t i = 0; i < folders[f].files.size(); ++i) {
                    // RENAME_NOREPLACE makes the call fail when the new name is taken, where a
                    // plain rename would overwrite that file.
                    if (::renameat2(dir.fd, folders[f].files[i].c_str(), dir.fd,
                                    targets[f][i].c_str(), RENAME_NOREPLACE) != 0)
                        throw std::runtime_error("renameat2 failed for " + folders[f].files[i]);
                }
            }
        });
        size_t after = 0;
        // The new names still end in ".mp3" and start with a digit, so the walk lists them again
        // and the count should match.
        times.rescan = timeMs([&] {
            for (const Folder &folder : list())
                after += folder.files.size();
        });
        size_t before = 0;
        // The old names are put back before the counts are compared, so a mismatch is thrown only
        // once they are restored.
        for (size_t f = 0; f < folders.size(); ++f) {
            before += folders[f].files.size();
            const Fd dir{::open(folderPath(folders[f]).c_str(), O_RDONLY | O_DIRECTORY)};
            for (size_t i = 0; i < folders[f].files.size(); ++i) {
                if (::renameat2(dir.fd, targets[f][i].c_str(), dir.fd, folders[f].files[i].c_str(),
                                RENAME_NOREPLACE) != 0)
                    throw std::runtime_error("cannot restore " + folders[f].files[i]);
            }
        }
        if (after != before)
            throw std::runtime_error("the tree floor lost files");
    }
    giveBackFreedMemory();
    return times;
}
