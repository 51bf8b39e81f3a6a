#pragma once

#include "core/base/outcome.h"
#include "core/platform/filesystem.h"

#include <QByteArray>
#include <QString>

// The editor text for the bytes of a names text file. A byte-order mark decides the
// encoding (UTF-8, UTF-16 or UTF-32, either byte order); without one, valid UTF-8 is UTF-8
// and anything else Windows-1251. CR LF, LF and CR each end a line; each becomes the
// editor's line feed, so a final line break stays a trailing break and adds no name.
QString namesTextFromBytes(const QByteArray &bytes);

// The limits a names text file must keep; a file beyond them is refused, not read.
inline constexpr qsizetype namesFileMaxBytes = 32 * 1024 * 1024;
inline constexpr qsizetype namesFileMaxLineLength = 4096; // characters

// A line's length as the limit counts it: in characters, a pair of surrogates once.
qsizetype namesLineLength(QStringView line);

// Reads a names text file whole, or gives the reason why it cannot be read: the system's,
// or the rule the file breaks. It must be a regular file (not a directory, a named pipe, a
// device) of at most namesFileMaxBytes, without NUL characters and without a line longer
// than namesFileMaxLineLength characters.
Outcome<QString> readNamesTextFile(const platform::FileSystem &fileSystem, const QString &path);
// The same for a path by its bytes, as the command line has it.
Outcome<QString> readNamesTextFile(const platform::FileSystem &fileSystem, const QByteArray &path);

// The text of names read from elsewhere (standard input), by the same rules as a names
// file's: bytes beyond namesFileMaxBytes refused as a file of that size is, then decoded and
// checked as above.
Outcome<QString> namesTextOfBytes(const QByteArray &bytes);
