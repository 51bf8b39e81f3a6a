#pragma once

#include <QString>

// The characters no new name keeps: the C0 and C1 control characters, DEL, and the
// bidirectional formatting characters (U+200E, U+200F, U+202A to U+202E, U+2066 to
// U+2069). A control character in a name is invisible or garbles what shows it, and a
// direction mark reorders what follows it ("song<U+202E>3pm.exe" reads as an ".exe").
bool isLeftOutOfNames(char16_t c);

// A name line as the rename writes it: without the characters above, then trimmed (every
// character of code 32 or less at either end). Every other character stays as it is.
QString writtenName(const QString &line);
