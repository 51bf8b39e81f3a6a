#include "core/rename/saferename.h"

#include <QString>

#include <algorithm>

// Each name is looked at once, byte by byte: a batch asks these of every pair.
bool isUnsafeFileName(const QByteArray &name)
{
    return name.isEmpty() || name == "." || name == ".." ||
           std::any_of(name.cbegin(), name.cend(),
                       [](char c) { return c == '/' || c == '\\' || c == '\0'; });
}

bool isListableName(const QByteArray &name)
{
    return !name.isEmpty() && name != "." && name != ".." &&
           std::none_of(name.cbegin(), name.cend(), [](char c) { return c == '/' || c == '\0'; });
}

bool isCaseOnlyChange(const QByteArray &oldName, const QByteArray &newName)
{
    if (oldName == newName)
        return false;
    // The common answer from the bytes alone, as long as both names hold ASCII: there each
    // byte is one character and Qt folds case as ASCII does, so the first two that differ
    // in more than case, or one name ending first, settle it; the first other byte hands
    // the rest to Qt's comparison, which a batch of 100,000 names would otherwise make for
    // every name, decoding both.
    const auto isAscii = [](char c) { return static_cast<unsigned char>(c) < 0x80; };
    const auto folded = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    for (qsizetype i = 0;; ++i) {
        const bool oldEnds = i == oldName.size();
        const bool newEnds = i == newName.size();
        if (oldEnds || newEnds)
            return oldEnds && newEnds;
        const char a = oldName.at(i);
        const char b = newName.at(i);
        if (!isAscii(a) || !isAscii(b))
            break;
        if (folded(a) != folded(b))
            return false;
    }
    return QString::fromUtf8(oldName).compare(QString::fromUtf8(newName), Qt::CaseInsensitive) == 0;
}

QByteArray foldedCase(QByteArrayView name)
{
    // ASCII by hand, as in isCaseOnlyChange: anything else is folded by Qt's tables.
    const bool ascii = std::all_of(name.cbegin(), name.cend(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii)
        return QString::fromUtf8(name).toCaseFolded().toUtf8();
    QByteArray folded = name.toByteArray();
    for (char &c : folded) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return folded;
}
