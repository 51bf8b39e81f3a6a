#pragma once

#include <map>
#include <string>
#include <sys/types.h>

// The names a folder's files had when it was taken, by inode, to give them back after a
// program renamed them: each run of the job starts from the same folder.
class FolderRestore {
public:
    explicit FolderRestore(std::string directory);

    // Gives every file renamed since its old name back (renameat2, never replacing) and
    // syncs the file system, so that no write-back runs in the next timed run; returns
    // how many files had another name. Throws std::runtime_error where a rename fails.
    size_t restore() const;

private:
    std::string m_directory;
    std::map<ino_t, std::string> m_names;
};
