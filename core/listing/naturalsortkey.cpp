#include "core/listing/naturalsortkey.h"

#include <algorithm>

// Layout of a key. A code unit goes in the UTF-8 pattern of its value (1 to 3 bytes), so
// that memcmp gives the order of the code units; unlike real UTF-8 this keeps surrogates in
// their code unit order, as QString's own comparison does. A run of digits goes as the
// byte '0', the number of its digits without leading zeros (at least one digit is kept,
// so the count is never 0) and those digits: a longer number is a larger one, equal
// lengths compare digit by digit, and the run sorts against other characters where a digit
// would. When some run has leading zeros, a zero byte and each run's count of leading zeros
// follow the whole: no name holds U+0000, so the zero byte ends the comparison of what
// came before it, and the counts decide only between names equal so far.
namespace {

bool isDigit(char16_t u)
{
    return u >= '0' && u <= '9';
}

void appendCodeUnit(std::vector<char> &keys, char16_t u, bool surrogates)
{
    if (u < 0x80) {
        keys.push_back(char(u >= 'A' && u <= 'Z' ? u + ('a' - 'A') : u));
        return;
    }
    if (!surrogates)
        u = char16_t(QChar::toCaseFolded(char32_t(u)));
    if (u == u'ё')
        u = u'е';
    if (u < 0x800) {
        keys.push_back(char(0xC0 | (u >> 6)));
    } else {
        keys.push_back(char(0xE0 | (u >> 12)));
        keys.push_back(char(0x80 | ((u >> 6) & 0x3F)));
    }
    keys.push_back(char(0x80 | (u & 0x3F)));
}

// The run of digits that starts at begin: where it ends and where its value's digits start.
struct DigitRun {
    qsizetype significant;
    qsizetype end;
};

DigitRun digitRun(const QChar *units, qsizetype begin, qsizetype size)
{
    qsizetype end = begin;
    while (end < size && isDigit(units[end].unicode()))
        ++end;
    qsizetype significant = begin;
    while (significant < end - 1 && units[significant].unicode() == '0')
        ++significant;
    return {significant, end};
}

} // namespace

void appendNaturalSortKey(std::vector<char> &keys, QStringView name)
{
    // Folding goes unit by unit, but a surrogate pair folds as the letter it stands for.
    bool surrogates = false;
    for (const QChar c : name)
        surrogates = surrogates || c.isSurrogate();
    const QString folded = surrogates ? name.toString().toCaseFolded() : QString();
    const QChar *units = surrogates ? folded.constData() : name.data();
    const qsizetype size = surrogates ? folded.size() : name.size();

    bool leadingZeros = false;
    for (qsizetype i = 0; i < size;) {
        if (!isDigit(units[i].unicode())) {
            appendCodeUnit(keys, units[i].unicode(), surrogates);
            ++i;
            continue;
        }
        const DigitRun run = digitRun(units, i, size);
        leadingZeros = leadingZeros || run.significant > i;
        // A file name has at most 255 bytes on the usual file systems, so one count byte
        // holds any run; a longer run (elsewhere) goes as several runs of up to 255 digits.
        for (qsizetype from = run.significant; from < run.end;) {
            const qsizetype digits = std::min<qsizetype>(run.end - from, 255);
            keys.push_back('0');
            keys.push_back(char(digits));
            for (qsizetype d = from; d < from + digits; ++d)
                keys.push_back(char(units[d].unicode()));
            from += digits;
        }
        i = run.end;
    }
    if (!leadingZeros)
        return;
    keys.push_back('\0');
    for (qsizetype i = 0; i < size;) {
        if (!isDigit(units[i].unicode())) {
            ++i;
            continue;
        }
        const DigitRun run = digitRun(units, i, size);
        keys.push_back(char(std::min<qsizetype>(run.significant - i, 255)));
        i = run.end;
    }
}
