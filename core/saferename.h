#pragma once

#include "core/outcome.h"
#include "core/platform/filesystem.h"

#include <QString>

// Renames one file within a directory, never replacing another file. Both names are plain
// file names inside directory. A name holding a path separator is refused without touching
// the file system. A change of letter case only ("a.mp3" to "A.mp3") also works on file
// systems that do not tell case apart, and counts as done only when the directory then
// lists the new spelling. A failure carries the system's error number where the system
// refused.
Outcome<void>
renameWithoutReplacing(const QString &directory, const QString &oldName, const QString &newName,
                       const platform::FileSystem &fileSystem = platform::systemFileSystem());

// True for a name that could leave the directory or that no file system accepts.
bool isUnsafeFileName(const QString &name);
