#include "core/base/trim.h"

namespace {
// QString::trimmed() knows Unicode white space but not the other control characters, and
// it takes away non-breaking spaces that belong to a name; hence a loop of our own.
template <typename Text, typename CodeOf> Text trimLowCodes(const Text &text, CodeOf codeOf)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && codeOf(text.at(begin)) <= 32)
        ++begin;
    while (end > begin && codeOf(text.at(end - 1)) <= 32)
        --end;
    return text.mid(begin, end - begin);
}
} // namespace

QString trimControl(const QString &text)
{
    return trimLowCodes(text, [](QChar c) { return uint(c.unicode()); });
}

QByteArray trimControl(const QByteArray &bytes)
{
    return trimLowCodes(bytes, [](char c) { return uint(uchar(c)); });
}
