/*
 * Splits editor text into lines and joins them back, so that fromText followed by toText returns
 * the same text.
 */
#include "core/listing/namelines.h"

NameLines NameLines::fromText(const QString &text)
{
    NameLines result;
    result.lines = text.split(QLatin1Char('\n'));
    if (result.lines.last().isEmpty()) {
        result.lines.removeLast();
        // Empty text splits into one empty line, so none is left here.
        result.trailingBreak = !result.lines.isEmpty();
    }
    return result;
}

QString NameLines::toText() const
{
    QString text = lines.join(QLatin1Char('\n'));
    // An empty last line is only counted when a line break follows it.
    if (!lines.isEmpty() && (trailingBreak || lines.last().isEmpty()))
        text += QLatin1Char('\n');
    return text;
}

qsizetype countNameLines(const QString &text)
{
    // Without this, empty text would count as one line.
    if (text.isEmpty())
        return 0;
    const qsizetype breaks = text.count(QLatin1Char('\n'));
    return text.endsWith(QLatin1Char('\n')) ? breaks : breaks + 1;
}
