#include "core/names/writtenname.h"

#include "core/base/trim.h"

#include <algorithm>

bool isLeftOutOfNames(char16_t c)
{
    return c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0x200e || c == 0x200f ||
           (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069);
}

QString writtenName(const QString &line)
{
    const auto leftOut = [](QChar c) { return isLeftOutOfNames(c.unicode()); };
    // Most names hold none of them: no copy is made for those.
    if (std::none_of(line.cbegin(), line.cend(), leftOut))
        return trimControl(line);
    QString kept = line;
    kept.removeIf(leftOut);
    return trimControl(kept);
}
