#pragma once

#include <QByteArray>
#include <QString>

// The characters no new name keeps: the C0 and C1 control characters, DEL, and the
// invisible direction and format controls: the Arabic letter mark U+061C, the Mongolian
// vowel separator U+180E, the zero-width space, joiners and direction marks U+200B to
// U+200F, the embeddings and overrides U+202A to U+202E, the word joiner, invisible
// operators and isolates U+2060 to U+2069, and the zero-width no-break space U+FEFF (a
// byte-order mark inside a text). A control character in a name is invisible or garbles
// what shows it, a direction mark reorders what follows it ("song<U+202E>3pm.exe" reads
// as an ".exe"), and an invisible character makes two names that read the same differ.
// Inline: it is asked for every character of every name of a batch.
inline bool isLeftOutOfNames(char16_t c)
{
    if (c >= 0x20 && c < 0x7f)
        return false;
    if (c < 0x20 || (c >= 0x7f && c <= 0x9f))
        return true;
    // Latin, Greek, Cyrillic and the other alphabets below it: none of them.
    if (c < 0x061c)
        return false;
    return c == 0x061c || c == 0x180e || (c >= 0x200b && c <= 0x200f) ||
           (c >= 0x202a && c <= 0x202e) || (c >= 0x2060 && c <= 0x2069) || c == 0xfeff;
}

// A name line as the rename writes it: without the characters above, then trimmed (every
// character of code 32 or less at either end). Every other character stays as it is.
QString writtenName(const QString &line);

// A name in UTF-8, as the file system gets it, in storage of its own size. QString::toUtf8
// keeps room for three bytes per character, which a batch that holds a million new names
// until its end would keep twice over.
QByteArray fittedUtf8(const QString &name);
