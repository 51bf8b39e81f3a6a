#include "core/names/nametools.h"

#include "core/listing/worklists.h"
#include "core/names/lineblocks.h"
#include "core/names/transliteration.h"

#include <algorithm>
#include <atomic>

namespace {

const QLatin1String mp3(".mp3");
const QLatin1String partSeparator(" - ");

bool isDash(QChar c)
{
    return c == u'-' || c == u'\u2013' || c == u'\u2014'; // -, en and em dash
}

// The end of the separator after a track number at pos, or -1 where none follows: blanks
// around a dash, a dot, a closing parenthesis or underscores, as numbering programs write
// them ("01 - ", "01-", "01. ", "1) ", "01_").
qsizetype separatorEnd(const QString &line, qsizetype pos)
{
    qsizetype i = pos;
    while (i < line.size() && line.at(i) == u' ')
        ++i;
    if (i == line.size())
        return -1;
    const QChar c = line.at(i);
    if (isDash(c) || c == u')') {
        ++i;
    } else if (c == u'.') {
        // "1.5 Hours" is a number with a fraction, not a track number.
        if (i + 1 < line.size() && line.at(i + 1).isDigit())
            return -1;
        ++i;
    } else if (c == u'_') {
        while (i < line.size() && line.at(i) == u'_')
            ++i;
    } else {
        return -1; // a blank alone is not taken: "99 Luftballons" keeps its number
    }
    while (i < line.size() && line.at(i) == u' ')
        ++i;
    return i;
}

qsizetype digitsEnd(const QString &line, qsizetype pos)
{
    while (pos < line.size() && line.at(pos).isDigit())
        ++pos;
    return pos;
}

} // namespace

LineRange LineRange::within(qsizetype size) const
{
    const qsizetype from = std::clamp<qsizetype>(first, 0, size);
    const qsizetype rest = size - from;
    return {from, count < 0 ? rest : std::min(count, rest)};
}

qsizetype mp3ExtensionLength(const QString &line)
{
    return line.endsWith(mp3, Qt::CaseInsensitive) ? mp3.size() : 0;
}

QString withoutTrackNumber(const QString &line)
{
    qsizetype start = 0;
    while (start < line.size() && line.at(start) == u' ')
        ++start;
    qsizetype end = -1;
    if (start < line.size() && (line.at(start) == u'(' || line.at(start) == u'[')) {
        // "(01) Intro", "[01] Intro", "(01) - Intro"
        const QChar close = line.at(start) == u'(' ? u')' : u']';
        const qsizetype digits = digitsEnd(line, start + 1);
        if (digits == start + 1 || digits == line.size() || line.at(digits) != close)
            return line;
        end = digits + 1;
        while (end < line.size() && line.at(end) == u' ')
            ++end;
        if (end < line.size() && isDash(line.at(end))) {
            ++end;
            while (end < line.size() && line.at(end) == u' ')
                ++end;
        }
    } else {
        const qsizetype digits = digitsEnd(line, start);
        if (digits == start)
            return line;
        end = separatorEnd(line, digits);
        if (end < 0)
            return line;
        // "01.mp3" is a number with its extension, not a number before a name.
        if (line.at(digits) == u'.' &&
            QStringView(line).mid(digits).compare(mp3, Qt::CaseInsensitive) == 0)
            return line;
    }
    return line.mid(end);
}

QString withPartsSwapped(const QString &line)
{
    const qsizetype extension = mp3ExtensionLength(line);
    const QStringView stem = QStringView(line).first(line.size() - extension);
    const qsizetype at = stem.indexOf(partSeparator);
    if (at < 0)
        return line;
    QString swapped;
    swapped.reserve(line.size());
    swapped.append(stem.mid(at + partSeparator.size()))
        .append(partSeparator)
        .append(stem.first(at))
        .append(QStringView(line).last(extension));
    return swapped;
}

// Each counted line edited in place, in blocks side by side; the editor takes the lines
// back whole (one undo step), and lines left as they were are shared with the editor's
// own, not copied.
void rewriteNames(WorkLists &lists, const platform::FileSystem &fileSystem,
                  const std::function<QString(const QString &)> &edit)
{
    NameLines names = lists.nameLines();
    if (names.lines.isEmpty())
        return;
    const FileNameRules rules = rulesOfCurrentDirectory(lists, fileSystem);
    // Detached here, once: each block then writes only its own lines.
    QString *lines = names.lines.data();
    std::atomic<bool> changed = false;
    forEachLineBlock(0, names.lines.size(), [&](qsizetype from, qsizetype to) {
        bool changedHere = false;
        for (qsizetype i = from; i < to; ++i) {
            QString edited = edit(lines[i]);
            if (edited != lines[i]) {
                lines[i] = rules.clean(edited);
                changedHere = true;
            }
        }
        if (changedHere)
            changed.store(true, std::memory_order_relaxed);
    });
    if (changed.load())
        lists.setNameLines(std::move(names));
}

FileNameRules rulesOfCurrentDirectory(const WorkLists &lists,
                                      const platform::FileSystem &fileSystem)
{
    return FileNameRules::forDirectory(fileSystem, lists.currentDirectoryPath());
}

void changeLetterCase(WorkLists &lists, const platform::FileSystem &fileSystem,
                      LetterCase letterCase)
{
    rewriteNames(lists, fileSystem,
                 [letterCase](const QString &line) { return withLetterCase(line, letterCase); });
}

void transliterateNames(WorkLists &lists, const platform::FileSystem &fileSystem)
{
    rewriteNames(lists, fileSystem, transliterated);
}

void stripTrackNumbers(WorkLists &lists, const platform::FileSystem &fileSystem)
{
    rewriteNames(lists, fileSystem, withoutTrackNumber);
}

void swapNameParts(WorkLists &lists, const platform::FileSystem &fileSystem)
{
    rewriteNames(lists, fileSystem, withPartsSwapped);
}
