#include "ui/widgets/leftoutmarks.h"

#include "core/names/writtenname.h"

#include <QTextCharFormat>

#include <algorithm>

namespace {

// A zero-width character takes no room, so a background alone would not show: the
// spacing after it gives the box its width.
QTextCharFormat markFormat()
{
    QTextCharFormat format;
    format.setBackground(QColor(0xff, 0x80, 0x00));
    format.setFontLetterSpacingType(QFont::AbsoluteSpacing);
    format.setFontLetterSpacing(5);
    return format;
}

bool isLeftOut(QChar c)
{
    return isLeftOutOfNames(c.unicode());
}

} // namespace

QList<QTextLayout::FormatRange> LeftOutMarks::of(const QString &line)
{
    // Nearly every line holds none: it costs one look at each character.
    QList<QTextLayout::FormatRange> marks;
    if (std::none_of(line.cbegin(), line.cend(), isLeftOut))
        return marks;
    static const QTextCharFormat mark = markFormat();
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (isLeftOut(line.at(i)))
            marks.append({int(i), 1, mark});
    }
    return marks;
}
