// Feeds random expressions, replacements and name lines to the replace engine and the other
// names tools. The input is: one byte of options (bit 0 case sensitive, bit 1 regular
// expression), then the expression, a NUL, the replacement, a NUL and the lines, as UTF-8.
#include "core/names/lettercase.h"
#include "core/names/nametools.h"
#include "core/names/replaceengine.h"
#include "core/names/textfile.h"
#include "core/names/transliteration.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

bool breaksOrControls(const QString &line)
{
    for (QChar c : line) {
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7f && c.unicode() <= 0x9f) ||
            c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArrayView bytes(data + 1, qsizetype(size - 1));
    const QList<QByteArrayView> parts = [&] {
        QList<QByteArrayView> found;
        qsizetype from = 0;
        for (int k = 0; k < 2; ++k) {
            const qsizetype nul = bytes.indexOf('\0', from);
            if (nul < 0)
                break;
            found.append(bytes.sliced(from, nul - from));
            from = nul + 1;
        }
        found.append(bytes.sliced(from));
        return found;
    }();
    if (parts.size() < 3)
        return 0;
    ReplaceOptions options;
    options.caseSensitive = (data[0] & 1) != 0;
    options.regExp = (data[0] & 2) != 0;
    options.find = QString::fromUtf8(parts.at(0));
    options.replacement = QString::fromUtf8(parts.at(1));
    const QStringList lines = QString::fromUtf8(parts.at(2)).split(u'\n');

    const ReplaceEngine engine(options);
    const ReplacedLines result = replaceInLines(lines, engine, LineRange::all(), FileNameRules());
    check(result.lines.size() == lines.size());
    if (!result.complete() || !engine.canReplace()) {
        check(result.lines == lines && (result.changed.isEmpty() || !result.complete()));
        return 0;
    }
    qsizetype next = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const bool changed = next < result.changed.size() && result.changed.at(next) == i;
        if (changed) {
            ++next;
            check(!breaksOrControls(result.lines.at(i)) && !result.lines.at(i).contains(u'/'));
            // No line grows past the line limit, or past its own length where that is more.
            check(namesLineLength(result.lines.at(i)) <=
                  std::max(namesFileMaxLineLength, namesLineLength(lines.at(i))));
        } else {
            check(result.lines.at(i) == lines.at(i));
        }
        // Plain text is replaced as QString::replace does it.
        if (!options.regExp) {
            QString mine = lines.at(i);
            engine.replace(mine);
            QString qt = lines.at(i);
            qt.replace(options.find, options.replacement,
                       options.caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
            check(mine == qt);
        }
    }
    check(next == result.changed.size());

    // The other tools take any line; the extension stays where the case tools leave it.
    for (const QString &line : lines) {
        for (LetterCase letterCase :
             {LetterCase::Upper, LetterCase::Lower, LetterCase::Sentence, LetterCase::Title}) {
            const QString changed = withLetterCase(line, letterCase);
            check(mp3ExtensionLength(line) == 0 || changed.endsWith(line.right(4)));
        }
        static_cast<void>(transliterated(line));
        check(withoutTrackNumber(line).size() <= line.size());
        check(withPartsSwapped(line).size() == line.size());
    }
    return 0;
}
