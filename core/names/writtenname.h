#pragma once

#include <QByteArray>
#include <QString>

// The characters no new name keeps: the C0 and C1 control characters, DEL, and the
// bidirectional formatting characters (U+200E, U+200F, U+202A to U+202E, U+2066 to
// U+2069). A control character in a name is invisible or garbles what shows it, and a
// direction mark reorders what follows it ("song<U+202E>3pm.exe" reads as an ".exe").
// Inline: it is asked for every character of every name of a batch.
inline bool isLeftOutOfNames(char16_t c)
{
    if (c >= 0x20 && c < 0x7f)
        return false;
    return c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0x200e || c == 0x200f ||
           (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069);
}

// A name line as the rename writes it: without the characters above, then trimmed (every
// character of code 32 or less at either end). Every other character stays as it is.
QString writtenName(const QString &line);

// A name in UTF-8, as the file system gets it, in storage of its own size. QString::toUtf8
// keeps room for three bytes per character, which a batch that holds a million new names
// until its end would keep twice over.
QByteArray fittedUtf8(const QString &name);
