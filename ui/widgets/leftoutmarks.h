#pragma once

#include <QList>
#include <QString>
#include <QTextLayout>

// Makes the characters a new name leaves out (core/names/writtenname.h) visible in the
// names editor: each gets a small coloured box of its own. Left alone, Qt draws a control
// character as nothing or as an unknown letter and a direction mark as nothing at all,
// while the mark still turns the text after it around ("song<U+202E>3pm.exe" shows as
// "songexe.mp3"). The box shows where such a character sits, so the user sees why a name
// is shown the way it is and what the rename will leave out.
namespace LeftOutMarks {

// The boxes of one line, as formats over its characters; none for nearly every line.
QList<QTextLayout::FormatRange> of(const QString &line);

} // namespace LeftOutMarks
