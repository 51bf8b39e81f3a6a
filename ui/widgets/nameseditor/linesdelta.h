#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// A list of lines kept as the differences from another list of as many lines: for each
// line, how much of its start and its end it shares with the other list's line, and the
// text between. A command that edits every line mostly changes one end of each (numbers
// put in front, an extension appended), so the version of the list the undo history
// keeps costs a few bytes per line instead of a second copy of every name.
class LinesDelta {
public:
    // The delta that gives lines back from base; base and lines hold as many lines.
    static LinesDelta between(const QStringList &base, const QStringList &lines);

    // The lines it was made from, given the same base. Lines that were the same as base's
    // come back sharing base's strings.
    QStringList appliedTo(const QStringList &base) const;

    qsizetype lineCount() const { return qsizetype(m_lines.size()); }

private:
    struct Line {
        qsizetype textAt; // where its own text starts in m_text; it ends where the next starts
        quint32 front;    // the characters shared with the start of base's line
        quint32 back;     // the characters shared with the end of base's line
    };
    std::vector<Line> m_lines;
    QString m_text;
};
