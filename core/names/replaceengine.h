#pragma once

#include "core/names/filenamerules.h"
#include "core/names/nametools.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QStringMatcher>

#include <functional>

// What the replace command looks for and puts in its place.
struct ReplaceOptions {
    QString find;
    QString replacement;
    bool caseSensitive = false;
    // find is a regular expression (QRegularExpression, Unicode classes) and "\0" to "\9"
    // in the replacement stand for the whole match and its groups ("\\" for a backslash);
    // otherwise both are plain text.
    bool regExp = false;
};

// Finds and replaces within one name line at a time. Plain text is found as QString finds it
// (QStringMatcher, case folded where case does not count). An expression is matched by PCRE2
// with its match limit, so one that backtracks without end (catastrophic backtracking) stops
// on the line where it runs away instead of hanging; the caller is told and changes nothing.
// A line may not grow past the names file's line limit (namesFileMaxLineLength characters,
// or the line's own length where it is longer already): the replacement stops as soon as
// the line it builds passes it, so a replacement that multiplies every character costs no
// more than one line of the limit's length.
class ReplaceEngine {
public:
    explicit ReplaceEngine(const ReplaceOptions &options);

    // Whether there is something to look for: find not empty and a valid expression.
    bool canReplace() const { return !m_find.isEmpty() && !isInvalid(); }
    // For an invalid expression: PCRE2's reason and the offset in the pattern where it saw it.
    bool isInvalid() const { return !m_expression.isValid(); }
    QString errorString() const { return m_expression.errorString(); }
    qsizetype errorOffset() const { return m_expression.patternErrorOffset(); }

    // The same engine with an expression compiled for itself: QRegularExpression takes a
    // lock of its own for every match, so engines side by side on threads each match
    // with their own copy instead of waiting on one another.
    ReplaceEngine independentCopy() const;

    enum class Result : quint8 { Unchanged, Changed, RanAway, TooLong };
    // Replaces every match in line, left to right; after an empty match the search goes on
    // one character further. On RanAway and TooLong the line is left as it was.
    Result replace(QString &line) const;

private:
    Result replaceText(QString &line) const;
    Result replaceExpression(QString &line) const;
    void appendReplacement(QString &out, const QRegularExpressionMatch &match) const;

    QString m_find;
    QString m_replacement;
    bool m_regExp;
    QRegularExpression m_expression; // for regExp only
    QStringMatcher m_matcher;        // for plain text only
};

// The result of replacing in the lines of a names list.
struct ReplacedLines {
    QStringList lines;        // every line; those that changed replaced and cleaned
    QList<qsizetype> changed; // the indices of the lines that changed, in order
    qsizetype ranAwayAt = -1; // the line on which the expression ran away, or -1
    qsizetype tooLongAt = -1; // the line that would have grown past the line limit, or -1
    bool stopped = false;     // keepGoing asked to stop before the end
    bool complete() const { return ranAwayAt < 0 && tooLongAt < 0 && !stopped; }
};

// Replaces in the lines of range, cleaning each changed line by rules. keepGoing, where
// given, is asked after every line but the last with the result so far (so a caller on
// another thread can show the first changes and stop a run that is no longer wanted or
// takes too long); false stops the run. Without keepGoing the lines are shared out to a
// few threads (the engine is only read). On a runaway expression, a line grown too long or a
// stop the lines are the input's; the first line that ran away or grew too long is told.
ReplacedLines replaceInLines(const QStringList &lines, const ReplaceEngine &engine, LineRange range,
                             const FileNameRules &rules,
                             const std::function<bool(const ReplacedLines &)> &keepGoing = {});

class WorkLists;

// The replace command over the work lists, for the lines of range: the editor gets the
// new text in one change, or nothing when no line changes. Returns the lines' result; a
// runaway expression or a line grown too long changes nothing.
ReplacedLines replaceNames(WorkLists &lists, const platform::FileSystem &fileSystem,
                           const ReplaceOptions &options, LineRange range);
