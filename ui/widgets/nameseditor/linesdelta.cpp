/*
 * Keeps one list of lines as its differences from another of the same length, and rebuilds it on
 * request. between() notes for each line how long a start and an end the two versions share and
 * appends the text in between to one common string. appliedTo() cuts that string up again by the
 * noted offsets, so the entries must stay in line order.
 */
#include "ui/widgets/nameseditor/linesdelta.h"

#include <algorithm>

LinesDelta LinesDelta::between(const QStringList &base, const QStringList &lines)
{
    Q_ASSERT(base.size() == lines.size());
    LinesDelta delta;
    delta.m_lines.reserve(size_t(lines.size()));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QStringView from = base.at(i);
        const QStringView to = lines.at(i);
        const qsizetype most = std::min(from.size(), to.size());
        qsizetype front = 0;
        while (front < most && from[front] == to[front])
            ++front;
        qsizetype back = 0;
        // Stopping at most - front keeps the shared start and end from overlapping: from "aa" to
        // "aaa" front is 2, back stays 0, and the line's own text is the one "a" left over.
        while (back < most - front && from[from.size() - 1 - back] == to[to.size() - 1 - back])
            ++back;
        delta.m_lines.push_back({delta.m_text.size(), quint32(front), quint32(back)});
        delta.m_text += to.sliced(front, to.size() - front - back);
    }
    delta.m_text.squeeze();
    return delta;
}

QStringList LinesDelta::appliedTo(const QStringList &base) const
{
    Q_ASSERT(base.size() == lineCount());
    // The undo history hands in the very lines the delta was made from; a base of other
    // lines would give wrong text, but never a read out of its bounds.
    static const QString none;
    QStringList lines;
    lines.reserve(lineCount());
    for (size_t i = 0; i < m_lines.size(); ++i) {
        Line line = m_lines[i];
        const QString &from = qsizetype(i) < base.size() ? base.at(qsizetype(i)) : none;
        line.front = quint32(std::min<qsizetype>(line.front, from.size()));
        line.back = quint32(std::min<qsizetype>(line.back, from.size() - line.front));
        const qsizetype textEnd = i + 1 < m_lines.size() ? m_lines[i + 1].textAt : m_text.size();
        const QStringView own = QStringView(m_text).sliced(line.textAt, textEnd - line.textAt);
        // Empty own text is not enough to call the line unchanged: "01 photo" cut to "photo" has
        // none either, but shares 5 of 8 characters and has to be rebuilt.
        if (own.isEmpty() && line.front + line.back == from.size()) {
            lines.append(from); // the same line, shared
            continue;
        }
        QString rebuilt;
        rebuilt.reserve(line.front + own.size() + line.back);
        rebuilt.append(QStringView(from).first(line.front))
            .append(own)
            .append(QStringView(from).last(line.back));
        lines.append(std::move(rebuilt));
    }
    return lines;
}
