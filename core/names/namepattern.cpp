#include "core/names/namepattern.h"

#include "core/base/trim.h"
#include "core/tags/tagfieldforms.h"

#include <optional>

namespace {

std::optional<NamePattern::Field> fieldNamed(QStringView name)
{
    for (NamePattern::Field field : NamePattern::allFields()) {
        if (name.compare(NamePattern::fieldName(field), Qt::CaseInsensitive) == 0)
            return field;
    }
    return std::nullopt;
}

QString fieldText(NamePattern::Field field, const TagFields &tags, const QString &fileName)
{
    using Field = NamePattern::Field;
    // A file without any tag has nothing from tags, only its name.
    if (tags.status == TagFields::Status::Untagged && field != Field::FileName)
        return QString();
    switch (field) {
    case Field::Artist:
        return trimControl(tags.artist);
    case Field::Title:
        return trimControl(tags.title);
    case Field::Album:
        return trimControl(tags.album);
    case Field::Track:
        return numberField(tags.track);
    case Field::Disc:
        return numberField(tags.disc);
    case Field::Year:
        return yearField(tags.year);
    case Field::Genre:
        return genreField(tags.genre);
    case Field::FileName:
        return trimControl(fileName);
    }
    return QString();
}

} // namespace

NamePattern::NamePattern(const QString &pattern)
{
    QString literal;
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern.at(i);
        if (c == u'{') {
            const qsizetype close = pattern.indexOf(u'}', i + 1);
            const qsizetype nextOpen = pattern.indexOf(u'{', i + 1);
            // A brace opened again before it closes stays literal, as does one never closed.
            if (close > 0 && (nextOpen < 0 || close < nextOpen)) {
                if (const auto field = fieldNamed(QStringView(pattern).mid(i + 1, close - i - 1))) {
                    m_literals.append(literal);
                    literal.clear();
                    m_fields.append(*field);
                } else {
                    literal += QStringView(pattern).mid(i, close - i + 1);
                }
                i = close + 1;
                continue;
            }
        }
        literal += c;
        ++i;
    }
    m_literals.append(literal);
}

QString NamePattern::apply(const TagFields &fields, const QString &fileName) const
{
    if (fields.status == TagFields::Status::CannotOpen)
        return QString();
    if (m_fields.isEmpty())
        return m_literals.first();
    QString name;
    qsizetype last = -1; // the last field that gave text
    for (qsizetype i = 0; i < m_fields.size(); ++i) {
        const QString text = fieldText(m_fields.at(i), fields, fileName);
        if (text.isEmpty())
            continue;
        if (last >= 0 || i == 0)
            name += m_literals.at(i);
        name += text;
        last = i;
    }
    if (last == m_fields.size() - 1)
        name += m_literals.last();
    return name;
}

QString NamePattern::fieldName(Field field)
{
    switch (field) {
    case Field::Artist:
        return QStringLiteral("artist");
    case Field::Title:
        return QStringLiteral("title");
    case Field::Album:
        return QStringLiteral("album");
    case Field::Track:
        return QStringLiteral("track");
    case Field::Disc:
        return QStringLiteral("disc");
    case Field::Year:
        return QStringLiteral("year");
    case Field::Genre:
        return QStringLiteral("genre");
    case Field::FileName:
        return QStringLiteral("filename");
    }
    return QString();
}

QList<NamePattern::Field> NamePattern::allFields()
{
    return {Field::Artist, Field::Title, Field::Album, Field::Track,
            Field::Disc,   Field::Year,  Field::Genre, Field::FileName};
}
