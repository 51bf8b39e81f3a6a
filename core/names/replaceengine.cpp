/*
 * Replaces plain text or regular expression matches in the names list. replaceNames builds a
 * ReplaceEngine and passes the lines to replaceInLines, which takes them in blocks on several
 * threads or, when a callback wants asking between lines, one after another. Either way the engine
 * edits a copy of a line and reports what happened, and a changed line is cleaned before it is
 * stored. A run that is stopped or runs away hands back the original lines, so the list gets all
 * of the edits or none.
 */
#include "core/names/replaceengine.h"

#include "core/listing/namelines.h"
#include "core/listing/worklists.h"
#include "core/names/lineblocks.h"

#include <atomic>
#include <limits>
#include <vector>

namespace {

QRegularExpression expressionFor(const ReplaceOptions &options)
{
    // Plain text is searched by the matcher; compiling it here would read characters such as "("
    // or "." as syntax.
    if (!options.regExp)
        return {};
    QRegularExpression::PatternOptions flags = QRegularExpression::UseUnicodePropertiesOption;
    if (!options.caseSensitive)
        flags |= QRegularExpression::CaseInsensitiveOption;
    QRegularExpression expression(options.find, flags);
    // Compiled now, in one place, rather than on the first line of a run on another thread.
    expression.optimize();
    return expression;
}

} // namespace

// The search text goes either to the expression or to the matcher, and the other one stays empty.
// m_find is kept as well because replaceText needs its length.
ReplaceEngine::ReplaceEngine(const ReplaceOptions &options)
    : m_find(options.find), m_replacement(options.replacement), m_regExp(options.regExp),
      m_expression(expressionFor(options)),
      m_matcher(options.regExp ? QString() : options.find,
                options.caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive)
{}

// Copying a QRegularExpression shares its data with the source. Built anew from the pattern and
// options, the copy has compiled data of its own, so each block of a parallel run can match
// without sharing it with other threads.
ReplaceEngine ReplaceEngine::independentCopy() const
{
    ReplaceEngine copy = *this;
    if (m_regExp) {
        copy.m_expression =
            QRegularExpression(m_expression.pattern(), m_expression.patternOptions());
        copy.m_expression.optimize();
    }
    return copy;
}

// "\0".."\9" by hand: QString::replace knows "\1" and up but not "\0", and gives no way to
// see a match that ran into PCRE2's limit.
void ReplaceEngine::appendReplacement(QString &out, const QRegularExpressionMatch &match) const
{
    // With groups "A" and "B", "\2 - \1" gives "B - A". One digit is read, so "\12" is group 1
    // followed by "2"; "\\1" gives a backslash and "1", and a backslash before another character,
    // or at the end, stays as typed.
    for (qsizetype i = 0; i < m_replacement.size(); ++i) {
        const QChar c = m_replacement.at(i);
        if (c == u'\\' && i + 1 < m_replacement.size()) {
            const QChar next = m_replacement.at(i + 1);
            // isDigit also accepts digits of other scripts; the upper bound leaves '0' to '9', so
            // the subtraction gives a group from 0 to 9.
            if (next.isDigit() && next.unicode() <= u'9') {
                out += match.capturedView(next.unicode() - u'0');
                ++i;
                continue;
            }
            if (next == u'\\') {
                out += u'\\';
                ++i;
                continue;
            }
        }
        out += c;
    }
}

ReplaceEngine::Result ReplaceEngine::replace(QString &line) const
{
    if (!canReplace())
        return Result::Unchanged;
    return m_regExp ? replaceExpression(line) : replaceText(line);
}

ReplaceEngine::Result ReplaceEngine::replaceText(QString &line) const
{
    qsizetype at = m_matcher.indexIn(line);
    if (at < 0)
        return Result::Unchanged;
    QString out;
    out.reserve(line.size() + m_replacement.size());
    qsizetype copied = 0;
    while (at >= 0) {
        out.append(QStringView(line).mid(copied, at - copied)).append(m_replacement);
        // The search goes on in the original line behind the match, so inserted text is not
        // searched again: "a" replaced by "aa" ends, and "aa" is found once in "aaa".
        copied = at + m_find.size();
        at = m_matcher.indexIn(line, copied);
    }
    out.append(QStringView(line).mid(copied));
    // Matches replaced by the same text count as no change, so the caller neither cleans nor lists
    // the line.
    if (out == line)
        return Result::Unchanged;
    line = std::move(out);
    return Result::Changed;
}

// The result grows in out and line is assigned only at the end, so a runaway leaves the line as it
// came, whatever was replaced before it.
ReplaceEngine::Result ReplaceEngine::replaceExpression(QString &line) const
{
    QString out;
    qsizetype copied = 0; // line[0, copied) is in out
    qsizetype from = 0;
    bool any = false;
    // Equality is let in so that an empty match at the end of the line, as "$" gives, is still
    // found.
    while (from <= line.size()) {
        // The whole line with an offset, not the rest of it, so that "^" and lookbehind still see
        // the real start and the text before.
        const QRegularExpressionMatch match = m_expression.match(line, from);
        // A valid expression gives an invalid match only when PCRE2 gave up: its match
        // limit, the runaway of catastrophic backtracking.
        if (!match.isValid())
            return Result::RanAway;
        if (!match.hasMatch())
            break;
        if (!any) {
            out.reserve(line.size() + m_replacement.size());
            any = true;
        }
        out += QStringView(line).mid(copied, match.capturedStart() - copied);
        appendReplacement(out, match);
        copied = match.capturedEnd();
        from = match.capturedEnd();
        // Without this step an empty match would be found at the same place forever. Only from
        // moves on; copied stays, so the character stepped over is still copied: "x*" replaced by
        // "-" turns "ab" into "-a-b-".
        if (match.capturedLength() == 0) {
            // One character further, a surrogate pair as one.
            if (from >= line.size())
                break;
            from += (line.at(from).isHighSurrogate() && from + 1 < line.size() &&
                     line.at(from + 1).isLowSurrogate())
                        ? 2
                        : 1;
        }
    }
    if (!any)
        return Result::Unchanged;
    out += QStringView(line).mid(copied);
    if (out == line)
        return Result::Unchanged;
    line = std::move(out);
    return Result::Changed;
}

namespace {

// The run without anyone to ask between lines: the lines go in blocks side by side. A
// runaway expression still reports the first line it ran away on: a block goes on only
// while its lines come before the earliest runaway found so far.
ReplacedLines replaceInBlocks(const QStringList &lines, const ReplaceEngine &engine, LineRange cut,
                              const FileNameRules &rules)
{
    ReplacedLines result;
    result.lines = lines;
    // The range must already be cut to the list, as replaceInLines does, since lines and flags are
    // indexed without another check.
    const qsizetype end = cut.first + cut.count;
    // Detached here, once: each block then writes only its own lines.
    QString *out = result.lines.data();
    // One char per line, not vector<bool>: that packs neighbouring flags into shared words, which
    // two blocks could then write at once.
    std::vector<char> changed(std::size_t(lines.size()), 0);
    constexpr qsizetype none = std::numeric_limits<qsizetype>::max();
    std::atomic<qsizetype> firstRanAway = none;
    forEachLineBlock(cut.first, end, [&](qsizetype from, qsizetype to) {
        const ReplaceEngine blockEngine = engine.independentCopy();
        // A value read late only costs some extra lines, because a runaway discards all the edits.
        for (qsizetype i = from; i < to && i < firstRanAway.load(std::memory_order_relaxed); ++i) {
            QString line = lines.at(i);
            switch (blockEngine.replace(line)) {
            case ReplaceEngine::Result::Unchanged:
                break;
            case ReplaceEngine::Result::Changed:
                out[i] = rules.clean(line);
                changed[std::size_t(i)] = 1;
                break;
            case ReplaceEngine::Result::RanAway:
                // Lowers the shared index to i unless it is already lower; a failed exchange
                // reloads seen and compares again. With runaways at 5000 and 2100, 2100 remains
                // whichever is stored first.
                for (qsizetype seen = firstRanAway.load();
                     i < seen && !firstRanAway.compare_exchange_weak(seen, i);) {
                }
                return;
            }
        }
    });
    if (firstRanAway.load() != none) {
        result.lines = lines;
        result.ranAwayAt = firstRanAway.load();
        return result;
    }
    // Gathered after all blocks have ended, so the indexes rise as in the line by line run,
    // whatever order the blocks finished in.
    for (qsizetype i = cut.first; i < end; ++i) {
        if (changed[std::size_t(i)])
            result.changed.append(i);
    }
    return result;
}

} // namespace

ReplacedLines replaceInLines(const QStringList &lines, const ReplaceEngine &engine, LineRange range,
                             const FileNameRules &rules,
                             const std::function<bool(const ReplacedLines &)> &keepGoing)
{
    // From here first and count are real bounds: first 8 with count -1 on ten lines becomes 8 and
    // 2.
    const LineRange cut = range.within(lines.size());
    if (!keepGoing)
        return replaceInBlocks(lines, engine, cut, rules);
    ReplacedLines result;
    result.lines = lines;
    const qsizetype end = cut.first + cut.count;
    for (qsizetype i = cut.first; i < end; ++i) {
        QString line = lines.at(i);
        switch (engine.replace(line)) {
        case ReplaceEngine::Result::Unchanged:
            break;
        case ReplaceEngine::Result::Changed:
            result.lines[i] = rules.clean(line);
            result.changed.append(i);
            break;
        case ReplaceEngine::Result::RanAway:
            result.lines = lines;
            result.ranAwayAt = i;
            return result;
        }
        // Asked between lines only, not after the last, when there is nothing left to stop. The
        // callback sees the lines edited so far.
        if (keepGoing && i + 1 < end && !keepGoing(result)) {
            result.lines = lines;
            result.stopped = true;
            return result;
        }
    }
    return result;
}

// Writes to the list at most once, and not at all when the run was incomplete or changed nothing.
// The result is returned in each case, so the caller can tell these apart.
ReplacedLines replaceNames(WorkLists &lists, const platform::FileSystem &fileSystem,
                           const ReplaceOptions &options, LineRange range)
{
    NameLines names = lists.nameLines();
    const ReplaceEngine engine(options);
    ReplacedLines result =
        replaceInLines(names.lines, engine, range, rulesOfCurrentDirectory(lists, fileSystem));
    if (result.complete() && !result.changed.isEmpty()) {
        // Copied rather than moved, as the result still goes to the caller with its lines.
        names.lines = result.lines;
        lists.setNameLines(std::move(names));
    }
    return result;
}
