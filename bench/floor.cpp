/*
 * Times the bare system calls of a tag-and-rename job on one directory of MP3 files. runOnce()
 * does the steps in sequence, and the names from its first listing feed the tag reads, the renames
 * and the final restore. The parallel variants list the directory outside the clock and spread
 * only the file reads over threads. Nothing but the directory's path is kept between calls, and a
 * pass that completes leaves the files under their old names.
 */
#include "bench/floor.h"

#include "bench/stopwatch.h"
#include "core/base/freedmemory.h"
#include "core/tags/parallelreader.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <stdexcept>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The length must exceed 4, so a name that is nothing but the suffix fails, while "a.mp3" with its
// 5 characters passes. Case is ignored, so "a.MP3" passes too.
bool hasMp3Suffix(const char *name, size_t length)
{
    return length > 4 && strcasecmp(name + length - 4, ".mp3") == 0;
}

// Closes a descriptor on every way out.
struct Fd {
    int fd;
    ~Fd() { ::close(fd); }
};

} // namespace

Floor::Floor(std::string directory) : m_directory(std::move(directory)) {}

std::vector<std::string> Floor::listMp3Files() const
{
    DIR *dir = ::opendir(m_directory.c_str());
    if (!dir)
        throw std::runtime_error("opendir failed");
    std::vector<std::string> names;
    while (const dirent *entry = ::readdir(dir)) {
        const size_t length = strlen(entry->d_name);
        // The entry's own type leaves out directories and symbolic links without a stat call for
        // each file.
        if (entry->d_name[0] != '.' && entry->d_type == DT_REG &&
            hasMp3Suffix(entry->d_name, length))
            names.emplace_back(entry->d_name, length);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

double Floor::scan() const
{
    std::vector<std::string> names;
    return timeMs([&] { names = listMp3Files(); });
}

double Floor::parallelTags() const
{
    const std::vector<std::string> names = listMp3Files();
    const Fd dir{::open(m_directory.c_str(), O_RDONLY | O_DIRECTORY)};
    if (dir.fd < 0)
        throw std::runtime_error("cannot open the directory");
    std::atomic<size_t> tagged = 0;
    const double ms = timeMs([&] {
        runInParallel(
            qsizetype(names.size()),
            [&](qsizetype i) {
                char record[128];
                const int fd = ::openat(dir.fd, names[size_t(i)].c_str(), O_RDONLY);
                if (fd < 0)
                    return;
                // In a file shorter than 128 bytes the seek fails, since the offset would fall
                // before its start, and the file stays uncounted.
                if (::lseek(fd, -128, SEEK_END) >= 0 && ::read(fd, record, 128) == 128 &&
                    record[0] == 'T' && record[1] == 'A' && record[2] == 'G')
                    tagged.fetch_add(1, std::memory_order_relaxed);
                ::close(fd);
            },
            [](qsizetype, qsizetype) {});
    });
    // An empty folder ends here too: a time that covers no successful tag read would be no floor.
    if (tagged == 0)
        throw std::runtime_error("the floor read no tag");
    return ms;
}

double Floor::parallelTagBytes() const
{
    const std::vector<std::string> names = listMp3Files();
    const Fd dir{::open(m_directory.c_str(), O_RDONLY | O_DIRECTORY)};
    if (dir.fd < 0)
        throw std::runtime_error("cannot open the directory");
    std::atomic<size_t> read = 0;
    const double ms = timeMs([&] {
        runInParallel(
            qsizetype(names.size()),
            [&](qsizetype i) {
                char head[4096];
                char tail[160];
                const int fd = ::openat(dir.fd, names[size_t(i)].c_str(), O_RDONLY);
                if (fd < 0)
                    return;
                struct stat info {};
                // Up to 4096 bytes the first read can cover the whole file, so the tail is
                // skipped. A file of 10,000 bytes gets a second read at offset 9,840; an empty one
                // reads 0 bytes and is not counted.
                if (::fstat(fd, &info) == 0 && ::pread(fd, head, sizeof head, 0) > 0 &&
                    (info.st_size <= off_t(sizeof head) ||
                     ::pread(fd, tail, sizeof tail, info.st_size - off_t(sizeof tail)) > 0))
                    read.fetch_add(1, std::memory_order_relaxed);
                ::close(fd);
            },
            [](qsizetype, qsizetype) {});
    });
    if (read == 0)
        throw std::runtime_error("the floor read no file");
    return ms;
}

FloorTimes Floor::run()
{
    const FloorTimes times = runOnce();
    // The pass's lists are locals of runOnce(), so they are already destroyed here and their
    // memory can be given back.
    giveBackFreedMemory();
    return times;
}

FloorTimes Floor::runOnce()
{
    FloorTimes times;
    std::vector<std::string> names;
    times.scan = timeMs([&] { names = listMp3Files(); });

    const Fd dir{::open(m_directory.c_str(), O_RDONLY | O_DIRECTORY)};
    if (dir.fd < 0)
        throw std::runtime_error("cannot open the directory");

    size_t tagged = 0;
    times.tags = timeMs([&] {
        char record[128];
        for (const std::string &name : names) {
            const int fd = ::openat(dir.fd, name.c_str(), O_RDONLY);
            if (fd < 0)
                continue;
            if (::lseek(fd, -128, SEEK_END) >= 0 && ::read(fd, record, 128) == 128 &&
                record[0] == 'T' && record[1] == 'A' && record[2] == 'G')
                ++tagged;
            ::close(fd);
        }
    });
    if (tagged == 0)
        throw std::runtime_error("the floor read no tag");

    // Names like the program's "01 - Artist - Title.mp3", prepared before the clock runs.
    std::vector<std::string> targets;
    targets.reserve(names.size());
    // The index keeps the targets distinct, and the old name at the end keeps the suffix the
    // rescan looks for: "a.mp3" in first place becomes "1 - renamed - a.mp3".
    for (size_t i = 0; i < names.size(); ++i)
        targets.push_back(std::to_string(i + 1) + " - renamed - " + names[i]);
    times.rename = timeMs([&] {
        for (size_t i = 0; i < names.size(); ++i) {
            if (::renameat2(dir.fd, names[i].c_str(), dir.fd, targets[i].c_str(),
                            RENAME_NOREPLACE) != 0)
                throw std::runtime_error("renameat2 failed for " + names[i]);
        }
    });

    std::vector<std::string> after;
    times.rescan = timeMs([&] { after = listMp3Files(); });
    if (after.size() != names.size())
        throw std::runtime_error("the floor lost files");

    // The shared index pairs each target with its old name, so the next pass starts from the same
    // folder.
    for (size_t i = 0; i < names.size(); ++i) {
        if (::renameat2(dir.fd, targets[i].c_str(), dir.fd, names[i].c_str(), RENAME_NOREPLACE) !=
            0)
            throw std::runtime_error("cannot restore " + names[i]);
    }
    return times;
}
