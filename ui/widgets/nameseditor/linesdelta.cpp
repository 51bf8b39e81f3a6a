/*
 * Turns a list of lines into its differences from a base list and back again. between() strips the
 * lines shared at both ends, then stores the middle line by line, as the changed part of each
 * line, or whole when the two middles differ in length. appliedTo() puts the list together in
 * order: front, middle, back. The changed parts lie end to end in one string, so an entry's text
 * is found by adding up the lengths before it.
 */
#include "ui/widgets/nameseditor/linesdelta.h"

#include <algorithm>
#include <limits>

namespace {

// Two lines are the same; most of them share one string, which is told at once.
bool same(const QString &a, const QString &b)
{
    return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

bool fits(qsizetype value)
{
    return value >= 0 && value <= qsizetype(std::numeric_limits<quint32>::max());
}

// What a string of the middle holds: its place in the list and its characters.
qsizetype stringCost(const QString &line)
{
    return qsizetype(sizeof(QString)) + 2 * line.capacity();
}

} // namespace

LinesDelta LinesDelta::between(const QStringList &base, const QStringList &lines)
{
    LinesDelta delta;
    const qsizetype most = std::min(base.size(), lines.size());
    while (delta.m_front < most && same(base.at(delta.m_front), lines.at(delta.m_front)))
        ++delta.m_front;
    // Stopping at most - m_front keeps the two ends from overlapping: from ["x", "x"] to ["x"] the
    // front takes the one line, the back none, and one line of the base is left as its middle.
    while (delta.m_back < most - delta.m_front &&
           same(base.at(base.size() - 1 - delta.m_back), lines.at(lines.size() - 1 - delta.m_back)))
        ++delta.m_back;
    delta.m_baseMiddle = base.size() - delta.m_front - delta.m_back;
    const qsizetype middle = lines.size() - delta.m_front - delta.m_back;
    if (middle != delta.m_baseMiddle) {
        delta.keepWhole(lines, middle);
        return delta;
    }
    qsizetype gap = 0;
    for (qsizetype i = delta.m_front; i < delta.m_front + middle; ++i) {
        const QStringView from = base.at(i);
        const QStringView to = lines.at(i);
        if (same(base.at(i), lines.at(i))) {
            ++gap;
            continue;
        }
        const qsizetype shortest = std::min(from.size(), to.size());
        qsizetype front = 0;
        while (front < shortest && from[front] == to[front])
            ++front;
        qsizetype back = 0;
        while (back < shortest - front && from[from.size() - 1 - back] == to[to.size() - 1 - back])
            ++back;
        // "b.txt" made into "1 b.txt" shares nothing at the start and five characters at the end,
        // so the length is 7 - 0 - 5 = 2 and "1 " is stored.
        const qsizetype length = to.size() - front - back;
        // Lines of more than four thousand million characters are kept whole.
        if (!fits(gap) || !fits(length) || !fits(front) || !fits(back)) {
            delta.keepWhole(lines, middle);
            return delta;
        }
        delta.m_lines.push_back({quint32(gap), quint32(length), quint32(front), quint32(back)});
        delta.m_text += to.sliced(front, length);
        gap = 0;
    }
    // cost() counts capacities, so the spare room left by growing is given back.
    delta.m_lines.shrink_to_fit();
    delta.m_text.squeeze();
    return delta;
}

void LinesDelta::keepWhole(const QStringList &lines, qsizetype middle)
{
    // An overlong line can turn up after others were stored, so what was gathered line by line is
    // dropped.
    m_whole = true;
    m_lines.clear();
    m_text.clear();
    m_middle = lines.sliced(m_front, middle);
}

QStringList LinesDelta::appliedTo(const QStringList &base) const
{
    Q_ASSERT(base.size() == m_front + m_baseMiddle + m_back);
    // The undo history hands in the very lines the delta was made from; a base of other
    // lines would give wrong text, but never a read out of its bounds.
    static const QString none;
    const auto baseLine = [&base](qsizetype i) -> const QString & {
        return i >= 0 && i < base.size() ? base.at(i) : none;
    };
    QStringList lines;
    lines.reserve(m_front + (m_whole ? m_middle.size() : m_baseMiddle) + m_back);
    for (qsizetype i = 0; i < m_front; ++i)
        lines.append(baseLine(i));
    if (m_whole) {
        lines.append(m_middle);
    } else {
        qsizetype at = m_front;
        qsizetype textAt = 0;
        for (const Line &kept : m_lines) {
            for (const qsizetype end = at + kept.gap; at < end; ++at)
                lines.append(baseLine(at));
            const QString &from = baseLine(at++);
            const qsizetype front = std::min<qsizetype>(kept.front, from.size());
            const qsizetype back = std::min<qsizetype>(kept.back, from.size() - front);
            QString rebuilt;
            rebuilt.reserve(front + kept.length + back);
            rebuilt.append(QStringView(from).first(front))
                .append(QStringView(m_text).sliced(textAt, kept.length))
                .append(QStringView(from).last(back));
            textAt += kept.length;
            lines.append(std::move(rebuilt));
        }
        for (; at < m_front + m_baseMiddle; ++at)
            lines.append(baseLine(at));
    }
    for (qsizetype i = base.size() - m_back; i < base.size(); ++i)
        lines.append(baseLine(i));
    return lines;
}

bool LinesDelta::isEmpty() const
{
    // Equal lists end with every line in m_front. A middle kept whole differs in length or holds a
    // changed line, so it is a change even when m_middle is empty.
    return !m_whole && m_lines.empty();
}

qsizetype LinesDelta::cost() const
{
    qsizetype bytes = qsizetype(sizeof(LinesDelta)) + qsizetype(m_lines.capacity() * sizeof(Line)) +
                      2 * m_text.capacity();
    for (const QString &line : m_middle)
        bytes += stringCost(line);
    return bytes;
}
