#include "core/listing/filekinds.h"
#include "core/tags/formattags.h"
#include "core/tags/tagnames.h"
#include "core/tags/tagreader.h"
#include "tests/support/scripteddialogs.h"
#include "tests/support/stubworklists.h"
#include "tests/support/tempdirectory.h"
#include "tests/support/testservices.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <taglib/tbytevectorstream.h>

using namespace Qt::StringLiterals;

namespace {

const QString fixtures = QStringLiteral(KOLVANE_FORMAT_FIXTURES);

QByteArray fixture(const QString &name)
{
    QFile file(fixtures + u'/' + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

// The fields of one file as READTAGS shows them, 8-bit text in Windows-1251.
TagFields readFile(const QString &directory, const QString &name)
{
    const TagFileReader reader(QFile::encodeName(directory), TestServices::machine());
    return decodeTagFields(reader.read(QFile::encodeName(name)), CodePage::Windows1251);
}

TagFields readBytes(const QString &name, const QByteArray &content)
{
    TagLib::ByteVectorStream stream(
        TagLib::ByteVector(content.constData(), unsigned(content.size())));
    return decodeTagFields(readTagFieldsOfName(QFile::encodeName(name), stream),
                           CodePage::Windows1251);
}

TagFields tagged(const QString &artist, const QString &title, const QString &album,
                 const QString &track, const QString &disc, const QString &year,
                 const QString &genre)
{
    TagFields fields;
    fields.status = TagFields::Status::Tagged;
    fields[TagField::Artist] = artist;
    fields[TagField::Title] = title;
    fields[TagField::Album] = album;
    fields[TagField::Track] = track;
    fields[TagField::Disc] = disc;
    fields[TagField::Year] = year;
    fields[TagField::Genre] = genre;
    return fields;
}

const TagFields untagged{};

QByteArray littleEndian(quint32 value)
{
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = char(value >> (8 * i));
    return bytes;
}

QByteArray bigEndian(quint32 value)
{
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[3 - i] = char(value >> (8 * i));
    return bytes;
}

// An ASF object of an unknown kind: its GUID, its size (64 bits, little-endian) counting
// these 24 bytes, and its content.
QByteArray asfObject(quint32 contentSize)
{
    return QByteArray(16, '\x11') + littleEndian(24 + contentSize) + littleEndian(0) +
           QByteArray(contentSize, 'x');
}

// The tagged ASF fixture with objects at the start of its header object, counted in the
// header's size and its number of objects (little-endian, at 16 and 24).
QByteArray withAsfHeaderObjects(const QByteArray &objects, int count)
{
    QByteArray asf = fixture(u"full.wma"_s);
    quint32 size = 0, objectCount = 0;
    for (int i = 3; i >= 0; --i) {
        size = size << 8 | uchar(asf[16 + i]);
        objectCount = objectCount << 8 | uchar(asf[24 + i]);
    }
    asf.insert(30, objects);
    asf.replace(16, 4, littleEndian(size + quint32(objects.size())));
    asf.replace(24, 4, littleEndian(objectCount + quint32(count)));
    return asf;
}

} // namespace

Q_DECLARE_METATYPE(TagFields)

class TestFormatTags : public QObject {
    Q_OBJECT

private slots:
    void readsEachFormatsOwnTags_data();
    void readsEachFormatsOwnTags();
    void contentOfAnotherKindHasNoTags_data();
    void contentOfAnotherKindHasNoTags();
    void lyingHeadersEndInNoTags_data();
    void lyingHeadersEndInNoTags();
    void id3v1CommandReadsEveryListedFile();
};

void TestFormatTags::readsEachFormatsOwnTags_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<TagFields>("expected");
    const TagFields full = tagged(u"Кино"_s, u"Blood Type"_s, u"Группа крови"_s, u"3/12"_s,
                                  u"1/2"_s, u"1988"_s, u"Rock"_s);
    const TagFields noTitle = tagged(u"Кино"_s, {}, u"Группа крови"_s, u"3"_s, {}, u"1988"_s, {});
    for (const char *ext : {"mp3", "mp2", "ogg", "oga", "opus", "spx", "m4a", "wma", "aiff", "wv",
                            "tta", "ape", "mpc"}) {
        QTest::addRow("%s, every field", ext) << u"full."_s + QLatin1String(ext) << full;
        QTest::addRow("%s, no title", ext) << u"notitle."_s + QLatin1String(ext) << noTitle;
        QTest::addRow("%s, no tags", ext) << u"untagged."_s + QLatin1String(ext) << untagged;
    }
    // FLAC keeps the totals in fields of their own and may hold several genres.
    QTest::newRow("flac, every field") << u"full.flac"_s
                                       << tagged(u"Кино"_s, u"Blood Type"_s, u"Группа крови"_s,
                                                 u"3/12"_s, u"1/2"_s, u"1988-05-01"_s, u"Rock"_s);
    QTest::newRow("flac, no title") << u"notitle.flac"_s << noTitle;
    QTest::newRow("flac, no tags") << u"untagged.flac"_s << untagged;
    // WAV: the ID3v2 chunk first; RIFF INFO gives only what it lacks.
    QTest::newRow("wav, ID3v2 then INFO") << u"full.wav"_s
                                          << tagged(u"Кино"_s, u"Blood Type"_s, u"Группа крови"_s,
                                                    u"3/12"_s, u"1/2"_s, u"1988"_s, u"Rock"_s);
    QTest::newRow("wav, INFO alone in Windows-1251") << u"notitle.wav"_s << noTitle;
    QTest::newRow("wav, no tags") << u"untagged.wav"_s << untagged;
    QTest::newRow("ape with APE and ID3v1 tags")
        << u"id3v1.ape"_s << tagged(u"Кино"_s, u"Blood Type"_s, {}, {}, {}, {}, {});
}

void TestFormatTags::readsEachFormatsOwnTags()
{
    QFETCH(QString, file);
    QFETCH(TagFields, expected);
    const TagFields fields = readFile(fixtures, file);
    for (const TagFieldInfo &info : tagFieldTable)
        QCOMPARE(fields[info.field], expected[info.field]);
    QCOMPARE(fields.status, expected.status);
}

void TestFormatTags::contentOfAnotherKindHasNoTags_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    // Each format's extension on a tagged file of the next format, and on an empty file.
    const QStringList extensions{u"flac"_s, u"ogg"_s, u"m4a"_s, u"oga"_s,  u"wma"_s,
                                 u"opus"_s, u"wav"_s, u"spx"_s, u"aiff"_s, u"ape"_s,
                                 u"wv"_s,   u"mpc"_s, u"tta"_s};
    for (qsizetype i = 0; i < extensions.size(); ++i) {
        const QString &ext = extensions.at(i);
        const QString other = extensions.at((i + 1) % extensions.size());
        QTest::addRow("%s holding %s", qPrintable(ext), qPrintable(other))
            << u"song."_s + ext << fixture(u"full."_s + other);
        QTest::addRow("empty %s", qPrintable(ext)) << u"song."_s + ext << QByteArray();
    }
    // Opus and Speex are Ogg too, but not one another.
    QTest::newRow("opus holding Vorbis") << u"song.opus"_s << fixture(u"full.ogg"_s);
    QTest::newRow("spx holding Opus") << u"song.spx"_s << fixture(u"full.opus"_s);
    QTest::newRow("m4a holding a WAV's ID3 chunk")
        << u"song.m4a"_s << fixture(u"full.wav"_s).mid(12);
}

void TestFormatTags::contentOfAnotherKindHasNoTags()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QCOMPARE(readBytes(name, content), untagged);
}

void TestFormatTags::lyingHeadersEndInNoTags_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("readable");
    // Each tagged fixture with empty structures put in front of its tags: a few of them
    // are read past, as many as would make the reader walk a whole file are not.
    for (const int count : {10, tagReadBudgetReads + 100}) {
        const bool readable = count < tagReadBudgetReads;
        const char *how = readable ? "a few" : "past the budget";

        // FLAC: empty padding blocks between STREAMINFO and the Vorbis comment.
        QByteArray flac = fixture(u"full.flac"_s);
        QByteArray padding;
        for (int i = 0; i < count; ++i)
            padding += QByteArray("\x01\x00\x00\x00", 4);
        flac.insert(4 + 4 + 34, padding);
        QTest::addRow("flac, %s empty padding blocks", how) << u"song.flac"_s << flac << readable;

        // MP4: free atoms of 8 bytes, the smallest there are, between ftyp and moov.
        QByteArray mp4 = fixture(u"full.m4a"_s);
        QByteArray atoms;
        for (int i = 0; i < count; ++i)
            atoms += bigEndian(8) + "free";
        const qsizetype ftypSize = qsizetype(mp4.left(4).toHex().toUInt(nullptr, 16));
        mp4.insert(ftypSize, atoms);
        QTest::addRow("m4a, %s empty atoms", how) << u"song.m4a"_s << mp4 << readable;

        // WAV: empty junk chunks in front of the format chunk.
        QByteArray wav = fixture(u"full.wav"_s);
        QByteArray chunks;
        for (int i = 0; i < count; ++i)
            chunks += "junk" + littleEndian(0);
        wav.insert(12, chunks);
        wav.replace(4, 4, littleEndian(quint32(wav.size() - 8)));
        QTest::addRow("wav, %s empty chunks", how) << u"song.wav"_s << wav << readable;

        // ASF: objects of no content at the start of the header object, counted in its size
        // and its number of objects (little-endian, at 16 and 24).
        QByteArray objects;
        for (int i = 0; i < count; ++i)
            objects += asfObject(0);
        QTest::addRow("wma, %s empty objects", how)
            << u"song.wma"_s << withAsfHeaderObjects(objects, count) << readable;
    }

    // Few reads of many bytes: past the byte budget the reader stops, however few its
    // reads. FLAC application blocks of 9 MB between STREAMINFO and the Vorbis comment (a
    // block holds at most 16 MB), one within the budget and two past it together.
    constexpr quint32 nineMegabytes = 9 << 20;
    for (const int blocks : {1, 2}) {
        QByteArray flac = fixture(u"full.flac"_s);
        QByteArray application;
        for (int i = 0; i < blocks; ++i)
            application +=
                '\x02' + bigEndian(nineMegabytes).mid(1) + QByteArray(nineMegabytes, 'a');
        flac.insert(4 + 4 + 34, application);
        QTest::addRow("flac, %s of 9 MB",
                      blocks == 1 ? "one application block" : "two application blocks")
            << u"song.flac"_s << flac << (blocks == 1);
    }
    // An ASF object read whole in one read of 17 MB, and one of 15 MB.
    for (const quint32 megabytes : {15, 17}) {
        QTest::addRow("wma, an object of %u MB", megabytes)
            << u"song.wma"_s << withAsfHeaderObjects(asfObject(megabytes << 20), 1)
            << (megabytes < 16);
    }

    // Ogg pages whose first packet never ends, so that the comment is never reached.
    QByteArray ogg = fixture(u"full.ogg"_s).left(27 + 1 + 30);
    for (int i = 0; i < tagReadBudgetReads; ++i)
        ogg += "OggS" + QByteArray(1, '\0') + QByteArray(1, '\1') + QByteArray(20, '\0') +
               QByteArray(1, '\1') + QByteArray(1, '\xff') + QByteArray(255, 'x');
    QTest::newRow("ogg, endless first packet") << u"song.ogg"_s << ogg << false;
}

void TestFormatTags::lyingHeadersEndInNoTags()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(bool, readable);
    const TagFields fields = readBytes(name, content);
    QCOMPARE(fields[TagField::Artist], readable ? u"Кино"_s : QString());
    QCOMPARE(fields.status, readable ? TagFields::Status::Tagged : TagFields::Status::Untagged);
}

void TestFormatTags::id3v1CommandReadsEveryListedFile()
{
    TempDirectory dir;
    dir.write(u"1.ape"_s, fixture(u"id3v1.ape"_s));
    dir.write(u"2.flac"_s, fixture(u"full.flac"_s));
    dir.write(u"3.wv"_s, fixture(u"full.wv"_s));
    StubWorkLists lists(dir.path());
    lists.setListedKinds(FileKinds::Audio);
    ScriptedDialogs dialogs;
    readMp3TagNames(lists, dialogs, CodePage::Auto, TestServices::machine());
    // The ID3v1 record where a file has one, in the folder's code page; "Artist - Title"
    // for the others, whatever tags of their own they carry.
    QCOMPARE(lists.namesText(), u"Кино - Blood Type\nArtist - Title\nArtist - Title\n"_s);
}

QTEST_GUILESS_MAIN(TestFormatTags)
#include "tst_formattags.moc"
