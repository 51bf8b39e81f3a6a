#include "core/names/writtenname.h"

#include "core/base/trim.h"

#include <algorithm>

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

QByteArray fittedUtf8(const QString &name)
{
    // A name of ASCII alone, as most are, is its own UTF-8: one block of its size, made
    // without encoding.
    if (std::all_of(name.cbegin(), name.cend(), [](QChar c) { return c.unicode() < 0x80; }))
        return name.toLatin1();
    const QByteArray roomy = name.toUtf8();
    if (roomy.capacity() == roomy.size())
        return roomy;
    // A copy rather than squeeze(): squeeze shrinks the block where it is and leaves its
    // spare room as a small free block beside every name the batch keeps, while the roomy
    // block freed here is taken again for the next name.
    return QByteArray(roomy.constData(), roomy.size());
}
