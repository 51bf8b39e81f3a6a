#pragma once

#include "core/outcome.h"

#include <QByteArray>
#include <QString>

// Renames one file within a directory, never replacing another file.
//
// Both names are plain file names inside directory, as the file system holds them (raw
// bytes). A name holding a path separator is refused without touching the file system. A
// change of letter case only ("a.mp3" to "A.mp3") also works on file systems that do not
// tell case apart: it goes through temporaryName (a fresh random name when empty) and
// counts as done only when the directory then lists the new spelling.
Outcome<void> renameEntryWithoutReplacing(const QByteArray &directory, const QByteArray &oldName,
                                          const QByteArray &newName,
                                          const QByteArray &temporaryName = {});

// The same for names as the program shows them.
Outcome<void> renameWithoutReplacing(const QString &directory, const QString &oldName,
                                     const QString &newName, const QByteArray &temporaryName = {});

// True for a name that could leave the directory or that no file system accepts.
bool isUnsafeFileName(const QString &name);
bool isUnsafeFileName(const QByteArray &name);
