/*
 * Records each regular file's name under its inode number, which a rename within the folder leaves
 * unchanged, and later uses that number to find the files whose names differ. Files whose inode
 * was not recorded are left alone.
 */
#include "bench/folderrestore.h"

#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

FolderRestore::FolderRestore(std::string directory) : m_directory(std::move(directory))
{
    DIR *dir = ::opendir(m_directory.c_str());
    if (!dir)
        throw std::runtime_error("cannot read " + m_directory);
    while (const dirent *entry = ::readdir(dir)) {
        if (entry->d_type == DT_REG)
            m_names.emplace(entry->d_ino, entry->d_name);
    }
    ::closedir(dir);
}

size_t FolderRestore::restore() const
{
    DIR *dir = ::opendir(m_directory.c_str());
    if (!dir)
        throw std::runtime_error("cannot read " + m_directory);
    // The moves are collected first, because renaming while readdir is still walking the folder
    // could make it skip or repeat entries.
    std::vector<std::pair<std::string, std::string>> moves;
    while (const dirent *entry = ::readdir(dir)) {
        const auto found = m_names.find(entry->d_ino);
        if (found != m_names.end() && found->second != entry->d_name)
            moves.emplace_back(entry->d_name, found->second);
    }
    // This descriptor belongs to dir, so it must not be used after closedir.
    const int fd = ::dirfd(dir);
    for (const auto &[now, before] : moves) {
        if (::renameat2(fd, now.c_str(), fd, before.c_str(), RENAME_NOREPLACE) != 0) {
            ::closedir(dir);
            throw std::runtime_error("cannot give back the name " + before);
        }
    }
    ::syncfs(fd);
    ::closedir(dir);
    return moves.size();
}
