#include "core/names/replaceengine.h"

#include "core/listing/namelines.h"
#include "core/listing/worklists.h"
#include "core/names/lineblocks.h"
#include "core/names/textfile.h"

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

// Whether the line a replacement builds has grown past the line limit, asked after every
// piece it adds. The limit is in characters as a names file counts them (a pair of
// surrogates once); a character is one or two UTF-16 units, so the units tell the common
// line at a glance, and only a line that passes the limit in units has its characters
// counted, each once, as it grows.
class LengthBound {
public:
    explicit LengthBound(const QString &line) : m_line(line) {}

    bool passedBy(const QString &out)
    {
        if (out.size() <= m_max)
            return false;
        for (; m_counted < out.size(); ++m_counted)
            m_characters += out.at(m_counted).isLowSurrogate() ? 0 : 1;
        if (m_characters <= m_max)
            return false;
        // A line longer than the limit already (typed so) may keep its length, no more.
        if (!m_lineCounted) {
            m_lineCounted = true;
            m_max = std::max(m_max, namesLineLength(m_line));
        }
        return m_characters > m_max;
    }

private:
    const QString &m_line;
    qsizetype m_max = namesFileMaxLineLength;
    qsizetype m_counted = 0;
    qsizetype m_characters = 0;
    bool m_lineCounted = false;
};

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
    LengthBound bound(line);
    qsizetype copied = 0;
    while (at >= 0) {
        out.append(QStringView(line).mid(copied, at - copied)).append(m_replacement);
        if (bound.passedBy(out))
            return Result::TooLong;
        copied = at + m_find.size();
        at = m_matcher.indexIn(line, copied);
    }
    out.append(QStringView(line).mid(copied));
    if (bound.passedBy(out))
        return Result::TooLong;
    if (out == line)
        return Result::Unchanged;
    line = std::move(out);
    return Result::Changed;
}

ReplaceEngine::Result ReplaceEngine::replaceExpression(QString &line) const
{
    QString out;
    LengthBound bound(line);
    qsizetype copied = 0; // line[0, copied) is in out
    qsizetype from = 0;
    bool any = false;
    while (from <= line.size()) {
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
        if (bound.passedBy(out))
            return Result::TooLong;
        copied = match.capturedEnd();
        from = match.capturedEnd();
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
    if (bound.passedBy(out))
        return Result::TooLong;
    if (out == line)
        return Result::Unchanged;
    line = std::move(out);
    return Result::Changed;
}

namespace {

// Where a run of lines stops short: the line that ran away or grew too long.
void stopAt(ReplacedLines &result, qsizetype line, ReplaceEngine::Result why)
{
    if (why == ReplaceEngine::Result::RanAway)
        result.ranAwayAt = line;
    else
        result.tooLongAt = line;
}

// The run without anyone to ask between lines: the lines go in blocks side by side. A
// line that stops the run (a runaway expression, a line grown too long) is still the first
// such line of the list: a block goes on only while its lines come before the earliest one
// found so far.
ReplacedLines replaceInBlocks(const QStringList &lines, const ReplaceEngine &engine, LineRange cut,
                              const FileNameRules &rules)
{
    ReplacedLines result;
    result.lines = lines;
    const qsizetype end = cut.first + cut.count;
    // Detached here, once: each block then writes only its own lines.
    QString *out = result.lines.data();
    // Each line's result, written by its own block alone.
    std::vector<ReplaceEngine::Result> results(std::size_t(lines.size()),
                                               ReplaceEngine::Result::Unchanged);
    constexpr qsizetype none = std::numeric_limits<qsizetype>::max();
    std::atomic<qsizetype> firstStop = none;
    forEachLineBlock(cut.first, end, [&](qsizetype from, qsizetype to) {
        const ReplaceEngine blockEngine = engine.independentCopy();
        for (qsizetype i = from; i < to && i < firstStop.load(std::memory_order_relaxed); ++i) {
            QString line = lines.at(i);
            const ReplaceEngine::Result outcome = blockEngine.replace(line);
            results[std::size_t(i)] = outcome;
            switch (outcome) {
            case ReplaceEngine::Result::Unchanged:
                break;
            case ReplaceEngine::Result::Changed:
                out[i] = rules.clean(line);
                break;
            case ReplaceEngine::Result::RanAway:
            case ReplaceEngine::Result::TooLong:
                for (qsizetype seen = firstStop.load();
                     i < seen && !firstStop.compare_exchange_weak(seen, i);) {
                }
                return;
            }
        }
    });
    if (const qsizetype stop = firstStop.load(); stop != none) {
        result.lines = lines;
        stopAt(result, stop, results[std::size_t(stop)]);
        return result;
    }
    for (qsizetype i = cut.first; i < end; ++i) {
        if (results[std::size_t(i)] == ReplaceEngine::Result::Changed)
            result.changed.append(i);
    }
    return result;
}

} // namespace

ReplacedLines replaceInLines(const QStringList &lines, const ReplaceEngine &engine, LineRange range,
                             const FileNameRules &rules,
                             const std::function<bool(const ReplacedLines &)> &keepGoing)
{
    const LineRange cut = range.within(lines.size());
    if (!keepGoing)
        return replaceInBlocks(lines, engine, cut, rules);
    ReplacedLines result;
    result.lines = lines;
    const qsizetype end = cut.first + cut.count;
    for (qsizetype i = cut.first; i < end; ++i) {
        QString line = lines.at(i);
        const ReplaceEngine::Result outcome = engine.replace(line);
        switch (outcome) {
        case ReplaceEngine::Result::Unchanged:
            break;
        case ReplaceEngine::Result::Changed:
            result.lines[i] = rules.clean(line);
            result.changed.append(i);
            break;
        case ReplaceEngine::Result::RanAway:
        case ReplaceEngine::Result::TooLong:
            result.lines = lines;
            stopAt(result, i, outcome);
            return result;
        }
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
