#pragma once

#include <QString>

// Renames one file within a directory, never replacing another file.
struct RenameResult {
    bool ok = false;
    QString reason; // for a failure: what went wrong, in the system's words
};

// Both names are plain file names inside directory. A name holding a path separator is
// refused without touching the file system. A change of letter case only ("a.mp3" to
// "A.mp3") also works on file systems that do not tell case apart, and counts as done
// only when the directory then lists the new spelling.
RenameResult renameWithoutReplacing(const QString &directory, const QString &oldName,
                                    const QString &newName);

// True for a name that could leave the directory or that no file system accepts.
bool isUnsafeFileName(const QString &name);
