/*
 * Holds a text as a list of lines, edits ranges of it and reports the changes by signals. The list
 * must not become empty, as countedLines() and clamped() read a line without asking: the
 * constructor and setLines() put one empty line in, and replace() keeps its first line. replace()
 * and text(from, to) take their positions as valid and in order.
 */
#include "ui/widgets/nameseditor/namelinesmodel.h"

#include <QRegularExpression>

NameLinesModel::NameLinesModel(QObject *parent) : QObject(parent), m_lines{QString()} {}

QStringList NameLinesModel::splitLines(const QString &text)
{
    // Most texts hold line feeds alone: split() is the fast way there.
    if (!text.contains(QLatin1Char('\r')) && !text.contains(QChar::ParagraphSeparator))
        return text.split(QLatin1Char('\n'));
    // CR LF stands first in the pattern so that it counts as one break; the character class alone
    // would split "a\r\nb" into three lines.
    static const QRegularExpression breaks(QStringLiteral("\r\n|[\r\n\u2029]"));
    return text.split(breaks);
}

qsizetype NameLinesModel::countedLines() const
{
    return m_lines.constLast().isEmpty() ? m_lines.size() - 1 : m_lines.size();
}

QString NameLinesModel::text(TextPosition from, TextPosition to) const
{
    if (from.line == to.line)
        return m_lines.at(from.line).mid(from.column, to.column - from.column);
    QString result = m_lines.at(from.line).mid(from.column);
    for (qsizetype i = from.line + 1; i < to.line; ++i) {
        result += QLatin1Char('\n');
        result += m_lines.at(i);
    }
    result += QLatin1Char('\n');
    result += QStringView(m_lines.at(to.line)).left(to.column);
    return result;
}

TextPosition NameLinesModel::clamped(TextPosition position) const
{
    const qsizetype line = std::clamp<qsizetype>(position.line, 0, m_lines.size() - 1);
    return {line, std::clamp<qsizetype>(position.column, 0, m_lines.at(line).size())};
}

TextPosition NameLinesModel::endOf(TextPosition from, const QString &text)
{
    const qsizetype lastBreak = text.lastIndexOf(QLatin1Char('\n'));
    if (lastBreak < 0)
        return {from.line, from.column + text.size()};
    // From {2, 3} the text "ab\ncd" ends at {3, 2}: one line down, 5 - 2 - 1 characters in. Line
    // feeds alone count as breaks here.
    return {from.line + text.count(QLatin1Char('\n')), text.size() - lastBreak - 1};
}

TextPosition NameLinesModel::replace(TextPosition from, TextPosition to, const QString &text)
{
    // The tail is saved before the truncation, as from and to may share a line. Replacing {0, 1}
    // to {2, 1} in "abc", "def", "ghi" by "X\nY" leaves "aX", "Yhi" and reports 3 lines removed, 2
    // inserted.
    const QString tail = m_lines.at(to.line).mid(to.column);
    QString &first = m_lines[from.line];
    first.truncate(from.column);
    const qsizetype removed = to.line - from.line;
    m_lines.remove(from.line + 1, removed);
    const QStringList pieces = splitLines(text);
    first += pieces.constFirst();
    if (pieces.size() > 1) {
        m_lines.insert(from.line + 1, pieces.size() - 1, QString());
        for (qsizetype i = 1; i < pieces.size(); ++i)
            m_lines[from.line + i] = pieces.at(i);
    }
    const TextPosition after{from.line + pieces.size() - 1,
                             m_lines.at(from.line + pieces.size() - 1).size()};
    m_lines[after.line] += tail;
    emit linesChanged(from.line, removed + 1, pieces.size());
    return after;
}

void NameLinesModel::setLines(QStringList lines)
{
    if (lines.isEmpty())
        lines.append(QString());
    m_lines = std::move(lines);
    emit reset();
}
