#pragma once

#include "core/base/outcome.h"
#include "core/platform/filesystem.h"

#include <QByteArray>
#include <QString>

// Renames one file within a directory, never replacing another file. oldName is the
// file's name as the file system holds it; the new name is written as UTF-8. Only a
// regular file (or a link to one) is renamed: where oldName now names a directory or
// nothing, the pair is refused, so the rename cannot reach another entry than the one
// listed. A new name holding a path separator is refused without touching the file system.
// A change of letter case only ("a.mp3" to "A.mp3") also works on file systems that do not
// tell case apart, and counts as done only when the directory then lists the new spelling.
// It goes through temporaryName when one is given (the rename journal names it beforehand,
// so that a file left under it by a crash is found again), else through a fresh random
// name. A failure carries the system's error number where the system refused.
Outcome<void>
renameWithoutReplacing(const QString &directory, const QByteArray &oldName, const QString &newName,
                       const platform::FileSystem &fileSystem = platform::systemFileSystem(),
                       const QByteArray &temporaryName = {});

// The same with the new name's bytes too, for names read back from the rename journal.
Outcome<void>
renameEntryWithoutReplacing(const QByteArray &directory, const QByteArray &oldName,
                            const QByteArray &newName, const QByteArray &temporaryName = {},
                            const platform::FileSystem &fileSystem = platform::systemFileSystem());

// True for a name that could leave the directory or that no file system accepts.
bool isUnsafeFileName(const QString &name);
bool isUnsafeFileName(const QByteArray &name);
// True for a name a directory can list: a backslash is still a name Linux holds; only the
// empty name, "." and "..", a separator and NUL are not. Names the user typed are held to
// isUnsafeFileName before they get here; a name taken back by undo only to this.
bool isListableName(const QByteArray &name);

// True for two names that differ in letter case only.
bool isCaseOnlyChange(const QByteArray &oldName, const QByteArray &newName);
