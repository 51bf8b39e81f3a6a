/*
 * Checks how a pattern such as "{track} - {title}" is filled from a file's tag fields, and how
 * track, year and genre tags are turned into the text shown in a name. The pattern rows build
 * TagFields by hand and pass them to NamePattern::apply with a fixed file name and folder. The
 * remaining tests call numberField, yearField and genreField directly, one string in and one out.
 * Nothing here touches files or lists, and the tests share no state.
 */
#include "core/names/namepattern.h"
#include "core/tags/tagfieldforms.h"
#include "tests/support/tagfieldsamples.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

TagFields full()
{
    // The values are deliberately not in their final form, so a pattern also exercises the
    // conversions: "1/10" shows as 01, the date as 1990 and "(17)" as Rock.
    TagFields f = tagged(u"AC/DC"_s, u"Thunderstruck"_s, u"1/10"_s);
    f[TagField::Album] = u"The Razors Edge"_s;
    f[TagField::Disc] = u"1/2"_s;
    f[TagField::Year] = u"1990-09-24"_s;
    f[TagField::Genre] = u"(17)"_s;
    return f;
}

} // namespace

class TestNamePattern : public QObject {
    Q_OBJECT

private slots:
    void pattern_data();
    void pattern();
    void numberForms_data();
    void numberForms();
    void yearForms_data();
    void yearForms();
    void genreForms_data();
    void genreForms();
};

void TestNamePattern::pattern_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<TagFields>("fields");
    QTest::addColumn<QString>("name");

    const QString numbered = u"{track} - {artist} - {title}"_s;
    QTest::newRow("artist and title")
        << u"{artist} - {title}"_s << full() << u"AC/DC - Thunderstruck"_s;
    // "old name" comes from the fixed argument in pattern(), not from the tags.
    QTest::newRow("every field")
        << u"{disc}.{track} {artist} - {album} ({year}, {genre}) {title} [{filename}]"_s << full()
        << u"01.01 AC/DC - The Razors Edge (1990, Rock) Thunderstruck [old name]"_s;
    QTest::newRow("fields in any letter case")
        << u"{Artist} - {TITLE}"_s << full() << u"AC/DC - Thunderstruck"_s;
    QTest::newRow("the same field twice")
        << u"{title} {title}"_s << full() << u"Thunderstruck Thunderstruck"_s;

    // Missing fields take their separators along.
    QTest::newRow("no track") << numbered << tagged(u"Artist"_s, u"Title"_s) << u"Artist - Title"_s;
    // Only one of the two separators goes with the missing artist, so the remaining fields are
    // still joined by " - ".
    QTest::newRow("no artist") << numbered << tagged({}, u"Title"_s, u"3"_s) << u"03 - Title"_s;
    QTest::newRow("no title") << numbered << tagged(u"Artist"_s, {}, u"3"_s) << u"03 - Artist"_s;
    QTest::newRow("title alone") << numbered << tagged({}, u"Title"_s) << u"Title"_s;
    QTest::newRow("no field has text") << numbered << tagged({}, {}) << QString();
    // A field of blanks alone counts as missing, and the blanks around a real value are trimmed.
    QTest::newRow("blank fields are missing")
        << numbered << tagged(u"  "_s, u"\tTitle "_s, u" "_s) << u"Title"_s;
    // With only a title, the brackets around the track and the parentheses around the year vanish
    // together with their fields.
    QTest::newRow("leading and trailing literals with their fields")
        << u"[{track}] {title} ({year})"_s << tagged({}, u"Title"_s) << u"Title"_s;
    QTest::newRow("leading and trailing literals kept")
        << u"[{track}] {title} ({year})"_s << full() << u"[01] Thunderstruck (1990)"_s;
    // The album takes the " - " before it along, while " (" stays as the separator in front of the
    // year.
    QTest::newRow("middle field missing: the later separator stands")
        << u"{artist} - {album} ({year})"_s <<
        [] {
            TagFields f = full();
            f[TagField::Album].clear();
            return f;
        }()
        << u"AC/DC (1990)"_s;

    // Literal text and braces.
    QTest::newRow("no field at all") << u"Track"_s << full() << u"Track"_s;
    QTest::newRow("empty pattern") << QString() << full() << QString();
    // An unknown name is literal text, so its braces and letter case stay as typed.
    QTest::newRow("unknown field kept as typed")
        << u"{artist} {x} {Composer}"_s << full() << u"AC/DC {x} {Composer}"_s;
    // As literal text between two fields, "{x}" acts as a separator and disappears with the
    // missing track.
    QTest::newRow("unknown field between missing fields")
        << u"{track}{x}{title}"_s << tagged({}, u"T"_s) << u"T"_s;
    QTest::newRow("unclosed brace") << u"{artist} - {title"_s << full() << u"AC/DC - {title"_s;
    QTest::newRow("lone closing brace") << u"}{artist}}"_s << full() << u"}AC/DC}"_s;
    // The first brace is literal; the field starts at the second and ends at the first closing
    // brace, so the outer pair stays around the value.
    QTest::newRow("brace opened twice") << u"{{artist}}"_s << full() << u"{AC/DC}"_s;
    QTest::newRow("empty braces") << u"{}{title}"_s << full() << u"{}Thunderstruck"_s;

    // The file's state.
    QTest::newRow("untagged: nothing from tags, no literal text either")
        << u"{track} - {artist} - {title} {album}"_s << withStatus(TagFields::Status::Untagged)
        << QString();
    // The track has text but the pattern does not ask for it. None of the fields asked for has a
    // value, so the brackets go too.
    QTest::newRow("tags without the fields: nothing")
        << u"[{artist} - {title}]"_s << tagged({}, {}, u"3"_s) << QString();
    QTest::newRow("untagged file name")
        << u"{filename}"_s << withStatus(TagFields::Status::Untagged) << u"old name"_s;
    // The name of the file's own folder, beside the other fields.
    QTest::newRow("folder") << u"{Folder} - {track} - {title}"_s << full()
                            << u"Кино - 01 - Thunderstruck"_s;
    QTest::newRow("untagged folder")
        << u"{folder} {artist}"_s << withStatus(TagFields::Status::Untagged) << u"Кино"_s;
    // A file that cannot be opened gives an empty line even for its name, which an untagged file
    // still gets.
    QTest::newRow("cannot open: empty line")
        << u"x{filename}x"_s << withStatus(TagFields::Status::CannotOpen) << QString();
    QTest::newRow("cannot open, no field")
        << u"text"_s << withStatus(TagFields::Status::CannotOpen) << QString();
}

void TestNamePattern::pattern()
{
    QFETCH(QString, pattern);
    QFETCH(TagFields, fields);
    QFETCH(QString, name);
    // The blanks around the folder name are intended: the rows expect "Кино" without them, so
    // apply() has to trim it.
    QCOMPARE(NamePattern(pattern).apply(fields, u"old name"_s, u" Кино "_s), name);
}

void TestNamePattern::numberForms_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << u"5"_s << u"05"_s;
    QTest::newRow("of a total") << u"3/12"_s << u"03"_s;
    // The number is padded to the width of the total, with at least two digits: 7 of 100 becomes
    // "007".
    QTest::newRow("total wider") << u"7/100"_s << u"007"_s;
    // Zeros in front of the total do not widen it: 010 is 10, so two digits are enough.
    QTest::newRow("zero-padded total") << u"7/010"_s << u"07"_s;
    QTest::newRow("leading zeros") << u"0003"_s << u"03"_s;
    QTest::newRow("wide number") << u"123/12"_s << u"123"_s;
    QTest::newRow("blanks around") << u" 4 / 9 "_s << u"04"_s;
    QTest::newRow("no total after the slash") << u"4/"_s << u"04"_s;
    QTest::newRow("zero") << u"0"_s << u"00"_s;
    // The digits must be handled as text; conversion to an integer would overflow here.
    QTest::newRow("longer than any integer")
        << u"123456789012345678901234567890"_s << u"123456789012345678901234567890"_s;
    QTest::newRow("not a number") << u"A1"_s << u"A1"_s;
    // Without a number before the slash the result is empty, which a pattern treats as a missing
    // field.
    QTest::newRow("total only") << u"/12"_s << QString();
    QTest::newRow("empty") << QString() << QString();
}

void TestNamePattern::numberForms()
{
    QFETCH(QString, tag);
    QFETCH(QString, shown);
    QCOMPARE(numberField(tag), shown);
}

void TestNamePattern::yearForms_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("shown");
    QTest::newRow("year") << u"1999"_s << u"1999"_s;
    QTest::newRow("ISO date") << u"1999-05-01"_s << u"1999"_s;
    QTest::newRow("ISO time stamp") << u"2004-11-30T21:05"_s << u"2004"_s;
    // The year is a run of exactly four digits at any place in the tag. Without one the text stays
    // as it is, so "19990" is not cut to "1999".
    QTest::newRow("day first") << u"01.05.1999"_s << u"1999"_s;
    QTest::newRow("no four digits") << u"99"_s << u"99"_s;
    QTest::newRow("five digits are no year") << u"19990"_s << u"19990"_s;
    QTest::newRow("empty") << QString() << QString();
}

void TestNamePattern::yearForms()
{
    QFETCH(QString, tag);
    QFETCH(QString, shown);
    QCOMPARE(yearField(tag), shown);
}

void TestNamePattern::genreForms_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("shown");
    QTest::newRow("name") << u"Shoegaze"_s << u"Shoegaze"_s;
    QTest::newRow("ID3v1 number") << u"17"_s << u"Rock"_s;
    QTest::newRow("first number") << u"0"_s << u"Blues"_s;
    QTest::newRow("in parentheses") << u"(17)"_s << u"Rock"_s;
    QTest::newRow("several references") << u"(17)(0)"_s << u"Rock, Blues"_s;
    // Text after a reference replaces it: the result is "Eurodisco" alone, without the name for
    // number 4.
    QTest::newRow("refinement") << u"(4)Eurodisco"_s << u"Eurodisco"_s;
    QTest::newRow("remix and cover") << u"(RX)(CR)"_s << u"Remix, Cover"_s;
    // A doubled opening parenthesis stands for one literal "(", so this is a name and not a
    // reference.
    QTest::newRow("escaped parenthesis") << u"((Unknown) Lands"_s << u"(Unknown) Lands"_s;
    QTest::newRow("a name in parentheses") << u"(Live)"_s << u"(Live)"_s;
    QTest::newRow("unclosed") << u"(17"_s << u"(17"_s;
    // 255 is the ID3v1 value for no genre and gives an empty text, as does a number beyond the
    // list in the next row.
    QTest::newRow("ID3v1 none") << u"255"_s << QString();
    QTest::newRow("out of range in parentheses") << u"(999)"_s << QString();
    QTest::newRow("blanks around") << u" 17 "_s << u"Rock"_s;
}

void TestNamePattern::genreForms()
{
    QFETCH(QString, tag);
    QFETCH(QString, shown);
    QCOMPARE(genreField(tag), shown);
}

// Creates no application object: these tests only call functions on values and need no event loop.
QTEST_APPLESS_MAIN(TestNamePattern)
#include "tst_namepattern.moc"
