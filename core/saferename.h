#pragma once

#include "core/outcome.h"
#include "core/platform/filesystem.h"

#include <QByteArray>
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

// The same for names as the file system holds them (raw bytes). A letter-case-only change
// goes through temporaryName when one is given: the rename journal names it beforehand, so
// that a file left under it by a crash is found again. Without one a fresh random name is
// taken.
Outcome<void>
renameEntryWithoutReplacing(const QByteArray &directory, const QByteArray &oldName,
                            const QByteArray &newName, const QByteArray &temporaryName = {},
                            const platform::FileSystem &fileSystem = platform::systemFileSystem());

// True for a name that could leave the directory or that no file system accepts.
bool isUnsafeFileName(const QString &name);
bool isUnsafeFileName(const QByteArray &name);
