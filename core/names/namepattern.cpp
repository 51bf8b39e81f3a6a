/*
 * Parses a name pattern once into literal texts and fields, then builds names from them. The
 * constructor does all the parsing and apply() only reads the two lists it leaves, so one parsed
 * pattern can serve a whole list of files. A brace that makes no field does not stop the parsing:
 * it joins the literal text, and the first such case is kept as the problem.
 */
#include "core/names/namepattern.h"

#include "core/base/trim.h"
#include "core/tags/tagfieldforms.h"

#include <optional>

namespace {

// The parser and the placeholder functions share these two names, so a placeholder written into a
// pattern is read back as the same field.
const QString fileNameFieldName = QStringLiteral("filename");
const QString folderFieldName = QStringLiteral("folder");

// Whether name, written in braces, is a field, and which.
bool isFieldNamed(QStringView name, NamePattern::Field &field)
{
    using Kind = NamePattern::Field::Kind;
    for (const TagFieldInfo &info : tagFieldTable) {
        if (name.compare(QLatin1String(info.name), Qt::CaseInsensitive) == 0) {
            field = {Kind::Tag, info.field};
            return true;
        }
    }
    if (name.compare(fileNameFieldName, Qt::CaseInsensitive) == 0) {
        field = {Kind::FileName};
        return true;
    }
    if (name.compare(folderFieldName, Qt::CaseInsensitive) == 0) {
        field = {Kind::Folder};
        return true;
    }
    return false;
}

QString fieldText(const NamePattern::Field &field, const TagFields &tags, const QString &fileName,
                  const QString &folderName)
{
    using Kind = NamePattern::Field::Kind;
    if (field.kind == Kind::FileName)
        return trimControl(fileName);
    if (field.kind == Kind::Folder)
        return trimControl(folderName);
    // A file without any tag has nothing from tags, only its name and its folder's.
    if (tags.status == TagFields::Status::Untagged)
        return QString();
    switch (field.tag) {
    case TagField::Artist:
    case TagField::Title:
    case TagField::Album:
        return trimControl(tags[field.tag]);
    case TagField::Track:
    case TagField::Disc:
        return numberField(tags[field.tag]);
    case TagField::Year:
        return yearField(tags[field.tag]);
    case TagField::Genre:
        return genreField(tags[field.tag]);
    }
    return QString();
}

} // namespace

NamePattern::NamePattern(const QString &pattern)
{
    // The scan runs from left to right and later problems are dropped, so the one kept is the
    // leftmost. Its text is copied because the pattern belongs to the caller and may be gone when
    // the problem is shown.
    const auto note = [this](Problem::Kind kind, qsizetype at, QStringView text) {
        if (!m_problem)
            m_problem = Problem{kind, at, text.toString()};
    };
    QString literal;
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern.at(i);
        if (c == u'{') {
            const qsizetype close = pattern.indexOf(u'}', i + 1);
            const qsizetype nextOpen = pattern.indexOf(u'{', i + 1);
            // A brace opened again before it closes stays literal, as does one never closed.
            if (close > 0 && (nextOpen < 0 || close < nextOpen)) {
                Field field;
                const QStringView braced = QStringView(pattern).mid(i, close - i + 1);
                if (isFieldNamed(braced.mid(1, braced.size() - 2), field)) {
                    // Appended even when empty, to keep literal i in front of field i: "{track} -
                    // {title}" gives the literals "", " - " and "".
                    m_literals.append(literal);
                    literal.clear();
                    m_fields.append(field);
                } else {
                    literal += braced;
                    note(Problem::Kind::UnknownField, i, braced);
                }
                i = close + 1;
                continue;
            }
            // Only this brace becomes literal and the scan goes on right behind it, so in
            // "{a{title}" the field {title} is still found.
            note(Problem::Kind::UnclosedBrace, i, QStringView(pattern).mid(i, 1));
        } else if (c == u'}') {
            // A brace that closes a field was taken with it.
            note(Problem::Kind::StrayClosingBrace, i, QStringView(pattern).mid(i, 1));
        }
        literal += c;
        ++i;
    }
    // Makes the one literal more than fields that apply() counts on; even an empty pattern has a
    // first literal.
    m_literals.append(literal);
}

QString NamePattern::apply(const TagFields &fields, const QString &fileName,
                           const QString &folderName) const
{
    // Comes before the check for a pattern without fields, so an unopened file gets no name from
    // plain literal text either.
    if (fields.status == TagFields::Status::CannotOpen)
        return QString();
    if (m_fields.isEmpty())
        return m_literals.first();
    QString name;
    qsizetype last = -1; // the last field that gave text
    for (qsizetype i = 0; i < m_fields.size(); ++i) {
        const QString text = fieldText(m_fields.at(i), fields, fileName, folderName);
        if (text.isEmpty())
            continue;
        // With "{track} - {artist} - {title}" and no track, artist (i = 1) finds last at -1 and
        // adds no separator; title (i = 2) finds last at 1 and adds " - ".
        if (last >= 0 || i == 0)
            name += m_literals.at(i);
        name += text;
        last = i;
    }
    // When no field gave text, last is still -1 and cannot match, as there is at least one field
    // here. In "{artist} ({year})" without a year, last is 0, not 1, and the ")" is left out.
    if (last == m_fields.size() - 1)
        name += m_literals.last();
    return name;
}

QString NamePattern::placeholder(TagField field)
{
    return u'{' + tagFieldName(field) + u'}';
}

QString NamePattern::fileNamePlaceholder()
{
    return u'{' + fileNameFieldName + u'}';
}

QString NamePattern::folderPlaceholder()
{
    return u'{' + folderFieldName + u'}';
}
