#include "core/tags/tagfieldforms.h"

#include "core/base/trim.h"

#include <QStringList>

#include <algorithm>
#include <id3v1genres.h>

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isDigits(QStringView text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), isDigit);
}

// Digits without their leading zeros, "0" for zero. Done on the text rather than through an
// integer so that no number is too long to keep.
QStringView significant(QStringView digits)
{
    qsizetype first = 0;
    while (first + 1 < digits.size() && digits.at(first) == u'0')
        ++first;
    return digits.mid(first);
}

// The names of the ID3v1 genre numbers, from TagLib's list.
const QStringList &genreNames()
{
    static const QStringList names = [] {
        QStringList list;
        for (const TagLib::String &name : TagLib::ID3v1::genreList())
            list.append(QString::fromStdWString(name.toWString()));
        return list;
    }();
    return names;
}

QString genreOfNumber(QStringView digits)
{
    bool ok = false;
    const int index = digits.toInt(&ok);
    return ok && index >= 0 && index < genreNames().size() ? genreNames().at(index) : QString();
}

} // namespace

QString numberField(const QString &text)
{
    const QString trimmed = trimControl(text);
    const qsizetype slash = trimmed.indexOf(u'/');
    const QStringView number = QStringView(trimmed).left(slash).trimmed();
    const QStringView total =
        slash < 0 ? QStringView() : QStringView(trimmed).mid(slash + 1).trimmed();
    if (!isDigits(number))
        return number.toString();
    const qsizetype width = std::max<qsizetype>(2, isDigits(total) ? significant(total).size() : 0);
    return significant(number).toString().rightJustified(width, u'0');
}

QString yearField(const QString &text)
{
    const QString trimmed = trimControl(text);
    // The first run of exactly four digits.
    qsizetype i = 0;
    while (i < trimmed.size()) {
        if (!isDigit(trimmed.at(i))) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < trimmed.size() && isDigit(trimmed.at(end)))
            ++end;
        if (end - i == 4)
            return trimmed.mid(i, 4);
        i = end;
    }
    return trimmed;
}

QString genreField(const QString &text)
{
    const QString trimmed = trimControl(text);
    if (isDigits(trimmed))
        return genreOfNumber(trimmed);
    // ID3v2.3 content types: references in parentheses, then an optional refinement that
    // names the genre more closely; "((" starts a name that begins with a parenthesis.
    QStringList names;
    QStringView rest(trimmed);
    while (rest.startsWith(u'(') && !rest.startsWith(u"((")) {
        const qsizetype close = rest.indexOf(u')');
        if (close < 0)
            break;
        const QStringView reference = rest.mid(1, close - 1);
        if (isDigits(reference)) {
            const QString name = genreOfNumber(reference);
            if (!name.isEmpty())
                names.append(name);
        } else if (reference == u"RX") {
            names.append(QStringLiteral("Remix"));
        } else if (reference == u"CR") {
            names.append(QStringLiteral("Cover"));
        } else {
            break; // not a reference: the parenthesis belongs to the name
        }
        rest = rest.mid(close + 1);
    }
    if (rest.startsWith(u"(("))
        rest = rest.mid(1);
    const QString refinement = rest.trimmed().toString();
    if (!refinement.isEmpty())
        return refinement;
    return names.join(QStringLiteral(", "));
}
