#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// A list of lines kept as its differences from another list, the base: the lines both share
// at their start and at their end are left out; of the lines between, where both lists hold
// as many, only the lines that differ are kept, each as the part between what it shares
// with the base's line at its start and at its end; where they hold different numbers of
// lines, those lines are kept whole. A command mostly changes one end of each line (numbers
// put in front, an extension appended) or only a few lines, so the version the undo history
// keeps costs a few bytes per changed line instead of a second copy of every name.
class LinesDelta {
public:
    // The delta that gives lines back from base.
    static LinesDelta between(const QStringList &base, const QStringList &lines);

    // The lines it was made from, given the same base. Lines that were the same as base's
    // come back sharing base's strings.
    QStringList appliedTo(const QStringList &base) const;

    // Whether the lines it was made from were base's.
    bool isEmpty() const;
    // The bytes it holds.
    qsizetype cost() const;

private:
    // A line of the middle that differs from the base's line of the same index.
    struct Line {
        quint32 gap;    // the middle's lines left out before it, since the last one kept
        quint32 length; // the length of its own text in m_text
        quint32 front;  // the characters shared with the start of the base's line
        quint32 back;   // the characters shared with the end of the base's line
    };

    void keepWhole(const QStringList &lines, qsizetype baseMiddle);

    qsizetype m_front = 0;      // lines shared with the base's start
    qsizetype m_back = 0;       // lines shared with the base's end
    qsizetype m_baseMiddle = 0; // the base's lines between them
    bool m_whole = false;       // the middle kept whole in m_middle, else line by line
    QStringList m_middle;
    std::vector<Line> m_lines;
    QString m_text;
};
