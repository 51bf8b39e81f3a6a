/*
 * Checks a reader of ID3v2 text frames against TagLib. Small helpers build tags byte by byte, or
 * TagFixtures writes them, and read() passes the same bytes to readTagFieldsOfName with the
 * Id3v2Reader to use. The first test demands equal raw fields from both readers, then the expected
 * decoded text, then whether readId3v2TextFrames took the tag itself or gave no value. The second
 * test compares the two readers over the files of the fixture directory, with no expected values
 * of its own.
 */
#include "core/tags/formattags.h"
#include "core/tags/id3v2textframes.h"
#include "core/tags/tagreader.h"
#include "core/text/codepage.h"
#include "tests/support/tagfixtures.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTest>

#include <taglib/tbytevectorstream.h>

using namespace Qt::StringLiterals;

namespace {

// Seven bits to a byte, highest first, so that the top bit of each stays clear: 300 is 2 * 128 +
// 44 and gives 00 00 02 2c. Bits above the 28th are dropped without notice.
QByteArray synchSafe(quint32 size)
{
    QByteArray bytes;
    for (int shift = 21; shift >= 0; shift -= 7)
        bytes += char((size >> shift) & 0x7f);
    return bytes;
}

// Eight bits to a byte: 300 gives 00 00 01 2c, which differs from its synch-safe form. Sizes below
// 128 are the same in both.
QByteArray bigEndian(quint32 size)
{
    QByteArray bytes;
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes += char((size >> shift) & 0xff);
    return bytes;
}

// A frame of an ID3v2.3 tag (a plain size) or of a 2.4 tag (a synch-safe size), with the
// given second byte of flags.
QByteArray frame3(const QByteArray &id, const QByteArray &data, char format = 0)
{
    // The size counts the data alone, not the ten bytes of frame header. The sum has to begin with
    // a byte array: '\0' + format by themselves would add up as integers.
    return id + bigEndian(quint32(data.size())) + '\0' + format + data;
}

QByteArray frame4(const QByteArray &id, const QByteArray &data, char format = 0)
{
    return id + synchSafe(quint32(data.size())) + '\0' + format + data;
}

// A tag of the version, its flags and its frames, padding behind them.
QByteArray tag(int version, const QByteArray &frames, char flags = 0, qsizetype padding = 16)
{
    const QByteArray body = frames + QByteArray(padding, '\0');
    // The version is wrapped in a QByteArray because "ID3" plus a char would move the pointer
    // instead of joining text. The size counts frames and padding, not this ten-byte header.
    return "ID3" + QByteArray(1, char(version)) + '\0' + flags + synchSafe(quint32(body.size())) +
           body;
}

// Unsynchronised: a zero byte after every 0xff.
QByteArray unsynchronised(QByteArray bytes)
{
    // The replacement needs its explicit length, as a plain C string would end at the zero: ff fe
    // becomes ff 00 fe.
    return bytes.replace("\xff", QByteArray("\xff\0", 2));
}

QByteArray latin1(const QByteArray &text)
{
    // A text frame's data begins with its encoding byte: 0 is Latin-1 here, and below 1 is UTF-16
    // with a mark, 2 UTF-16BE and 3 UTF-8.
    return '\0' + text;
}

QByteArray utf8(const QString &text)
{
    return '\x03' + text.toUtf8();
}

// Writes the code units as they stand, with neither encoding byte nor mark. An encoder would
// replace a lone surrogate, which one of the rows needs kept.
QByteArray utf16Units(const QString &text, bool bigEndianOrder)
{
    QByteArray bytes;
    for (const QChar c : text) {
        const char high = char(c.unicode() >> 8);
        const char low = char(c.unicode() & 0xff);
        bytes += bigEndianOrder ? QByteArray{&high, 1} + low : QByteArray{&low, 1} + high;
    }
    return bytes;
}

// UTF-16 led by its byte order mark, little-endian unless said otherwise.
QByteArray utf16(const QString &text, bool bigEndianOrder = false)
{
    // The mark passes through the same byte order as the text, so it comes out as ff fe or fe ff
    // to match.
    return '\x01' + utf16Units(QString(QChar(0xfeff)) + text, bigEndianOrder);
}

// Gives bare bytes without an encoding byte, for a frame that claims Latin-1 but holds Cyrillic.
QByteArray cp1251(const QString &text)
{
    QStringEncoder encoder("windows-1251");
    return encoder.encode(text);
}

RawTagFields read(const QByteArray &content, Id3v2Reader reader, const QByteArray &name = "a.mp3")
{
    TagLib::ByteVectorStream stream(
        TagLib::ByteVector(content.constData(), unsigned(content.size())));
    return readTagFieldsOfName(name, stream, reader);
}

TagFields tagged(const QString &artist, const QString &title, const QString &year = {},
                 const QString &genre = {})
{
    // Album, track and disc keep their defaults. The status is Tagged even when all texts are
    // empty, which is what a tag without usable text is expected to give.
    TagFields fields;
    fields.status = TagFields::Status::Tagged;
    fields[TagField::Artist] = artist;
    fields[TagField::Title] = title;
    fields[TagField::Year] = year;
    fields[TagField::Genre] = genre;
    return fields;
}

const QString fixtures = QStringLiteral(KOLVANE_FORMAT_FIXTURES);

} // namespace

Q_DECLARE_METATYPE(TagFields)

char *toString(const TagFields &fields)
{
    // The status leads as a number, so that a failed comparison shows a difference even where all
    // texts agree.
    QStringList parts{QString::number(int(fields.status))};
    for (const TagFieldInfo &info : tagFieldTable)
        parts.append(fields[info.field]);
    return QTest::toString(parts.join(u'|'));
}

class TestId3v2TextFrames : public QObject {
    Q_OBJECT

private slots:
    void tagsReadAsTagLibReadsThem_data();
    void tagsReadAsTagLibReadsThem();
    void fixturesReadAsTagLibReadsThem_data();
    void fixturesReadAsTagLibReadsThem();
};

// Each tag gives the same fields read straight from its bytes as through TagLib alone;
// those of the common kinds are read without TagLib ("direct"), the others by it.
void TestId3v2TextFrames::tagsReadAsTagLibReadsThem_data()
{
    // The column holds the tag alone; the test puts the audio behind it.
    QTest::addColumn<QByteArray>("tag");
    QTest::addColumn<TagFields>("expected");
    QTest::addColumn<bool>("direct");

    using TagFixtures::Frame;
    QTest::newRow("2.3 written by TagLib, UTF-16")
        << TagFixtures::id3v2(3, {{"TPE1", u"Мумий Тролль"_s}, {"TIT2", u"Владивосток"_s}})
        << tagged(u"Мумий Тролль"_s, u"Владивосток"_s) << true;
    QTest::newRow("2.4 written by TagLib, UTF-8 and Latin-1 bytes")
        << TagFixtures::id3v2(4, {{"TPE1", u"Björk"_s, Frame::Utf8},
                                  {"TIT2", {}, Frame::Latin1, cp1251(u"Группа крови"_s)},
                                  {"TDRC", u"1997-09-22"_s, Frame::Utf8}})
        << tagged(u"Björk"_s, u"Группа крови"_s, u"1997-09-22"_s) << true;
    QTest::newRow("2.3, UTF-16 of both byte orders")
        << tag(3, frame3("TPE1", utf16(u"Кино"_s)) + frame3("TIT2", utf16(u"Звезда"_s, true)))
        << tagged(u"Кино"_s, u"Звезда"_s) << true;
    QTest::newRow("2.4, UTF-16BE without a mark")
        << tag(4, frame4("TIT2", '\x02' + utf16Units(u"Сплин"_s, true))) << tagged({}, u"Сплин"_s)
        << true;
    // A frame has one encoding byte for all its values, so mid(1) takes it off the second. The
    // zero byte parts the values, which are shown joined by a comma and a blank.
    QTest::newRow("2.4, a list of UTF-8 values")
        << tag(4, frame4("TPE1", utf8(u"Кино"_s) + '\0' + utf8(u"Цой"_s).mid(1)))
        << tagged(u"Кино, Цой"_s, {}) << true;
    // The first value's mark must hold for the second too: its first letter is stored as 04 26,
    // and little-endian would make that U+2604.
    QTest::newRow("2.3, later UTF-16 values without their own mark")
        << tag(3, frame3("TPE1",
                         utf16(u"Кино"_s, true) + QByteArray(2, '\0') + utf16Units(u"Цой"_s, true)))
        << tagged(u"Кино, Цой"_s, {}) << true;
    // The zeros go in after the frame is built, so its size still says 11 while 15 bytes are
    // stored. They have to come out before the frames are walked by size.
    QTest::newRow("2.3, unsynchronised as a whole")
        << tag(3, unsynchronised(frame3("TIT2", utf16(u"ÿÿ ÿ"_s))), '\x80') << tagged({}, u"ÿÿ ÿ"_s)
        << true;
    // Here the frame's size counts the inserted zeros, 10 bytes for 7 of data, so they may come
    // out only after the frame is cut from the tag.
    QTest::newRow("2.4, one frame unsynchronised")
        << tag(4, frame4("TPE1", latin1("Plain")) +
                      frame4("TIT2", unsynchronised(utf16(u"ÿÿ"_s)), '\x02'))
        << tagged(u"Plain"_s, u"ÿÿ"_s) << true;
    QTest::newRow("2.4, unsynchronised by the tag's flag")
        << tag(4, frame4("TIT2", unsynchronised(utf16(u"ÿ ÿ"_s))), '\x80') << tagged({}, u"ÿ ÿ"_s)
        << true;
    // The indicator's four bytes stand before the encoding byte and are not text; 7 is that byte
    // and six letters.
    QTest::newRow("2.4, a data length indicator")
        << tag(4, frame4("TIT2", synchSafe(7) + latin1("Length"), '\x01'))
        << tagged({}, u"Length"_s) << true;
    // The size of 6 includes its own four bytes, so the first frame follows directly after these
    // six.
    QTest::newRow("2.4, an extended header")
        << tag(4, QByteArray("\0\0\0\x06\x01\0", 6) + frame4("TIT2", latin1("After")), '\x40')
        << tagged({}, u"After"_s) << true;
    // TagLib skips a 2.3 extended header by its size alone, not the four bytes before it,
    // and takes the padding size behind it for padding.
    QTest::newRow("2.3, an extended header TagLib reads too short")
        << tag(3, QByteArray("\0\0\0\x06\0\0\0\0\0\0", 10) + frame3("TIT2", latin1("Lost")), '\x40')
        << tagged({}, {}) << true;
    QTest::newRow("2.4, a footer")
        << tag(4, frame4("TIT2", latin1("Footed")), '\x10', 0) + "3DI\x04\0\x10" + synchSafe(16)
        << tagged({}, u"Footed"_s) << true;
    // A picture of 300 bytes given a plain size, as some writers do in 2.4: read as
    // synch-safe (172), its size would not lead to the next frame.
    QTest::newRow("2.4, a plain size")
        << tag(4, "APIC" + bigEndian(300) + QByteArray(2, '\0') + QByteArray(300, 'p') +
                      frame4("TIT2", latin1("Behind")))
        << tagged({}, u"Behind"_s) << true;
    QTest::newRow("2.4, TRDC as the year")
        << tag(4, frame4("TRDC", latin1("2001"))) << tagged({}, {}, u"2001"_s) << true;
    QTest::newRow("2.3, TYER as the year")
        << tag(3, frame3("TYER", latin1("1989"))) << tagged({}, {}, u"1989"_s) << true;
    QTest::newRow("a genre by its number")
        << tag(3, frame3("TCON", latin1("(17)"))) << tagged({}, {}, {}, u"17"_s) << true;
    // The name wins only when it is the one the number stands for: 17 is Rock in the ID3v1 list,
    // so "(17)Pop" below keeps the number.
    QTest::newRow("a genre by its number and name")
        << tag(3, frame3("TCON", latin1("(17)Rock"))) << tagged({}, {}, {}, u"Rock"_s) << true;
    QTest::newRow("a number with a blank and a sign, its name behind it")
        << tag(3, frame3("TCON", latin1("( +12)Other"))) << tagged({}, {}, {}, u"Other"_s) << true;
    QTest::newRow("a number with another name behind it")
        << tag(3, frame3("TCON", latin1("(17)Pop"))) << tagged({}, {}, {}, u"17"_s) << true;
    QTest::newRow("a remix code") << tag(4, frame4("TCON", latin1("(RX)")))
                                  << tagged({}, {}, {}, u"RX"_s) << true;
    QTest::newRow("a genre number past the list")
        << tag(3, frame3("TCON", latin1("(255)"))) << tagged({}, {}) << true;
    QTest::newRow("a genre by name")
        << tag(4, frame4("TCON", utf8(u"Рок"_s))) << tagged({}, {}, {}, u"Рок"_s) << true;
    // The 17 zeros are the end of the chapter's name and four 4-byte times and offsets. The title
    // inside comes first in the tag, yet must not be taken for the file's.
    QTest::newRow("chapters with titles of their own")
        << tag(3, frame3("CHAP", "ch1" + QByteArray(17, '\0') + frame3("TIT2", latin1("Inner"))) +
                      frame3("TIT2", latin1("Outer")))
        << tagged({}, u"Outer"_s) << true;
    QTest::newRow("bytes that are no frame end the frames")
        << tag(4, frame4("TPE1", latin1("Kept")) + frame4("tit2", latin1("Bad")) +
                      frame4("TIT2", latin1("Lost")))
        << tagged(u"Kept"_s, {}) << true;
    QTest::newRow("a lone surrogate gives no text")
        << tag(3,
               frame3("TIT2",
                      '\x01' + utf16Units(QString(QChar(0xfeff)) + QChar(0xd800) + u"x"_s, false)) +
                   frame3("TIT2", latin1("Second")))
        << tagged({}, u"Second"_s) << true;
    // c0 af is an overlong form that UTF-8 forbids. The frame counts as empty, so the next one of
    // the same name supplies the title.
    QTest::newRow("UTF-8 that is not gives no text")
        << tag(4, frame4("TIT2", "\x03\xc0\xaf") + frame4("TIT2", latin1("Second")))
        << tagged({}, u"Second"_s) << true;
    // The frame has 4 bytes of text data but claims 40, so the text runs through the next frame's
    // header, where zeros part the values and 05 is that frame's size. The walk still goes by the
    // frame's own size, so the artist is found as well.
    QTest::newRow("a data length past the frame reads on into the next")
        << tag(4, frame4("TIT2", synchSafe(40) + latin1("Run"), '\x01') +
                      frame4("TPE1", latin1("Next")))
        << tagged(u"Next"_s, u"RunTPE1, \u0005, Next"_s) << true;

    // TagLib's own: it joins the 2.3 year with its date, and reads what this reader does not.
    QTest::newRow("2.3, a year and a date")
        << tag(3, frame3("TYER", latin1("1999")) + frame3("TDAT", latin1("0105")))
        << tagged({}, {}, u"1999-05-01"_s) << false;
    QTest::newRow("2.2") << TagFixtures::id3v22({{"TT2", "Old"}}) << tagged({}, u"Old"_s) << false;
    // The _ba literal keeps the zero as the fourth byte of the name; a plain C string would lose
    // it.
    QTest::newRow("a 2.2 frame name in a 2.3 tag")
        << tag(3, frame3("TT2\0"_ba, latin1("Short"))) << tagged({}, u"Short"_s) << false;
    // Flag 40 means encryption in 2.3 but grouping in 2.4. The leading 01 is the encryption
    // method, and the frame behind must still be read.
    QTest::newRow("an encrypted frame")
        << tag(3,
               frame3("TIT2", "\x01" + latin1("Secret"), '\x40') + frame3("TPE1", latin1("Open")))
        << tagged(u"Open"_s, {}) << false;
    // TagLib takes the group byte for the text's encoding, and reads an encoding it does not
    // know as UTF-16.
    QTest::newRow("a grouped frame") << tag(4, frame4("TIT2", "\x07" + latin1("Group"), '\x40'))
                                     << tagged({}, u"\u4772\u6f75"_s) << false;
    // Without a mark the letters are taken as big-endian: 4f 64 gives U+4F64, and the odd third
    // byte is dropped.
    QTest::newRow("an encoding TagLib does not know")
        << tag(4, frame4("TIT2", "\x05Odd")) << tagged({}, u"\u4f64"_s) << false;
    QTest::newRow("a genre code beyond ASCII")
        << tag(4, frame4("TCON", utf8(u"(1\u0667)"_s))) << tagged({}, {}) << false;
}

void TestId3v2TextFrames::tagsReadAsTagLibReadsThem()
{
    QFETCH(QByteArray, tag);
    QFETCH(TagFields, expected);
    QFETCH(bool, direct);

    const QByteArray file = tag + TagFixtures::audio(500);
    const RawTagFields fields = read(file, Id3v2Reader::Direct);
    // Compared before decoding, so that a difference in the raw bytes cannot vanish in the text.
    QCOMPARE(fields, read(file, Id3v2Reader::TagLib));
    QCOMPARE(decodeTagFields(fields, CodePage::Windows1251), expected);
    // Without this check, a direct reader that left every tag to TagLib would pass the comparisons
    // above.
    QCOMPARE(readId3v2TextFrames(tag).has_value(), direct);
}

void TestId3v2TextFrames::fixturesReadAsTagLibReadsThem_data()
{
    QTest::addColumn<QString>("name");
    const QStringList names = QDir(fixtures).entryList(QDir::Files);
    // A wrong or nearly empty directory would otherwise give few rows or none, and the comparison
    // would prove little.
    QVERIFY(names.size() > 40);
    for (const QString &name : names) {
        if (!name.endsWith(u".sh"_s) && !name.endsWith(u".cpp"_s))
            QTest::newRow(qPrintable(name)) << name;
    }
}

// The sound formats' fixtures give the same fields either way, whatever tags they carry.
void TestId3v2TextFrames::fixturesReadAsTagLibReadsThem()
{
    QFETCH(QString, name);
    QFile file(fixtures + u'/' + name);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    const QByteArray encoded = QFile::encodeName(name);
    // Only agreement is checked here, so two empty results pass as well.
    QCOMPARE(read(content, Id3v2Reader::Direct, encoded),
             read(content, Id3v2Reader::TagLib, encoded));
}

QTEST_GUILESS_MAIN(TestId3v2TextFrames)
#include "tst_id3v2textframes.moc"
