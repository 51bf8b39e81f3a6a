#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// A name or a path as the shell needs it typed, the way `ls --quoting-style=shell-escape`
// writes it in a UTF-8 locale: as it stands where no character means anything to the shell;
// else in single quotes, or in double quotes where that spares a quote written as '\''; a
// byte that is not UTF-8, a control character and any other character that does not print
// go as $'\ooo' (a tab, a line feed and the other C escapes by their letter).
QString shellQuoted(QByteArrayView bytes);
// The same in UTF-8, for output that is written as bytes.
QByteArray shellQuotedUtf8(QByteArrayView bytes);
