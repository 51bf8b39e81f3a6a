/*
 * Checks how tag fields are read, from the bytes of a single file up to folders read by several
 * threads. TagFileReader gives raw fields, decodeTagFields turns them into text in a code page,
 * and readTagFields does both for a list of files, taking the page from the 8-bit text of them all
 * when it is Auto. Several tests work by comparing routes: file against memory, and threads
 * against one file after the other. Huge tags are mostly just declared, in sparse files, or packed
 * small by zlib, so the tests need little disk space. Where timing matters, the tests watch
 * counters or a clock moved by the jobs instead of relying on how fast the machine is.
 */
#include "core/base/clock.h"
#include "core/tags/parallelreader.h"
#include "core/tags/tagbounds.h"
#include "core/tags/tagnames.h"
#include "core/tags/tagreader.h"
#include "core/text/codepage.h"
#include "tests/support/scripteddialogs.h"
#include "tests/support/stubworklists.h"
#include "tests/support/tagfixtures.h"
#include "tests/support/tempdirectory.h"
#include "tests/support/testservices.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <QTest>

#include <atomic>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <taglib/tbytevectorstream.h>
#include <thread>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace TagFixtures;

namespace {

// Each thread's own time, which only the jobs move: a job takes as long as it says, on any
// machine and under any load.
thread_local std::chrono::nanoseconds jobTime{0};
class JobTimeClock final : public Clock {
public:
    // Gives the time of the calling thread, so two time points can be compared only if the same
    // thread took both. Between jobs this time stands still.
    TimePoint now() const override { return TimePoint(jobTime); }
};

QByteArray encoded(const char *codec, const QString &text)
{
    QStringEncoder encoder(codec);
    return encoder.encode(text);
}

QByteArray cp1251(const QString &text)
{
    return encoded("windows-1251", text);
}

TagFields tagged(const QString &artist, const QString &title, const QString &album = {},
                 const QString &track = {}, const QString &disc = {}, const QString &year = {},
                 const QString &genre = {})
{
    TagFields fields;
    // Set even when all texts are empty: tagged({}, {}) means a tag was found that holds nothing,
    // while a plain TagFields{} stands for a file without a tag.
    fields.status = TagFields::Status::Tagged;
    // The field's value is the index into this array, so the order here has to be that of the
    // values of TagField.
    const QString texts[] = {artist, title, album, track, disc, year, genre};
    for (const TagFieldInfo &info : tagFieldTable)
        fields[info.field] = texts[std::size_t(info.field)];
    return fields;
}

// Takes the same parsing code past the file system: nothing is opened, so a difference from
// TagFileReader comes from its handling of files and not from the parsing.
RawTagFields readFromMemory(const QByteArray &content)
{
    TagLib::ByteVectorStream stream(
        TagLib::ByteVector(content.constData(), unsigned(content.size())));
    return readRawTagFields(stream);
}

// Counts how often the progress reached the total, and checks it never went back.
class CountingDialogs : public ScriptedDialogs {
public:
    void progress(qsizetype done, qsizetype total) override
    {
        // Has to come before the base class takes the new value, as it compares with the one
        // before. The same number twice in a row is allowed; a smaller one or one above the total
        // is counted.
        if (done < lastProgress || done > total)
            ++outOfOrder;
        if (done == total)
            ++reachedTotal;
        ScriptedDialogs::progress(done, total);
    }
    int reachedTotal = 0;
    int outOfOrder = 0;
};

// A folder of many kinds of files in a random order; some listed names cannot be opened.
QList<QByteArray> writeRandomFolder(TempDirectory &dir, quint32 seed, int count)
{
    // A given seed yields the same sequence of numbers, so a row that fails can be run again on
    // the same kinds of files.
    QRandomGenerator random(seed);
    const QStringList words{u"Кино"_s, u"Ария"_s, u"Звезда"_s, u"Сплин"_s, u"Plain"_s,
                            u"Text"_s, u"Ёлка"_s, u"Любэ"_s,   u"Мираж"_s};
    const auto word = [&] { return words.at(random.bounded(int(words.size()))); };
    QList<QByteArray> names;
    for (int i = 0; i < count; ++i) {
        const QByteArray name = "f" + QByteArray::number(i) + ".mp3";
        const QString path = dir.filePath(QString::fromLatin1(name));
        names.append(name);
        // Each kind has one chance in eight. Five of them are ordinary files; the directory, the
        // missing name and the pipe cannot be read, so about three names in eight come back
        // without fields.
        switch (random.bounded(8)) {
        case 0:
            dir.write(QString::fromLatin1(name), audio(random.bounded(50, 400)));
            break;
        case 1:
            dir.write(QString::fromLatin1(name),
                      audio(100) + id3v1(cp1251(word() + u' ' + word()), cp1251(word())));
            break;
        case 2:
            dir.write(QString::fromLatin1(name),
                      id3v2(3, {{"TPE1", word()}, {"TIT2", word()}}) + audio(300));
            break;
        // Both titles are 8-bit text: the frame says Latin-1 but holds Windows-1251 bytes, and the
        // record behind the audio has a title of its own. The frame's title wins, so the fields
        // must not be mixed up between threads.
        case 3:
            dir.write(QString::fromLatin1(name),
                      id3v2(4, {{"TIT2", {}, Frame::Latin1, cp1251(word())}}) + audio(300) +
                          id3v1("V1", cp1251(word())));
            break;
        case 4:
            dir.write(QString::fromLatin1(name),
                      audio(100) + ape({{"Artist", cp1251(word())}, {"Title", "Ape"}}));
            break;
        case 5:
            QDir(dir.path()).mkdir(QString::fromLatin1(name));
            break;
        case 6:
            break; // listed, but gone
        // A named pipe without a writer: a plain blocking open for reading would wait for ever, so
        // the test would hang if the reader did not guard against it.
        default:
            ::mkfifo(QFile::encodeName(path).constData(), 0600);
            break;
        }
    }
    // Holds every name, also those that cannot be opened, as the results have to match this list
    // position by position.
    return names;
}

} // namespace

Q_DECLARE_METATYPE(TagFields)
Q_DECLARE_METATYPE(CodePage)

char *toString(const TagFields &fields)
{
    // QCOMPARE calls this for its message when two values differ. The status comes first, as a
    // number, so an untagged file and an empty tag can be told apart. QTest::toString allocates
    // the text and Qt Test frees it.
    QStringList parts{QString::number(int(fields.status))};
    for (const TagFieldInfo &info : tagFieldTable)
        parts.append(fields[info.field]);
    return QTest::toString(parts.join(u'|'));
}

// Tests that read files make a temporary folder each. What they do share is the read budget of the
// process, so a test that holds a part of it has to give it back before it ends.
class TestTagReader : public QObject {
    Q_OBJECT

private slots:
    void fieldsOfOneFile_data();
    void fieldsOfOneFile();
    void filesThatCannotBeOpened();
    void codePageOfAFolder_data();
    void codePageOfAFolder();
    void tagNamesFollowTheCodePage();
    void tagsDeclaringMoreThanTheyMayAreNotRead_data();
    void tagsDeclaringMoreThanTheyMayAreNotRead();
    void tagsLargerThanTheReadBudgetTogether();
    void smallTagsDoNotWaitForTheReadBudget_data();
    void smallTagsDoNotWaitForTheReadBudget();
    void parallelReadingMatchesOneByOne_data();
    void parallelReadingMatchesOneByOne();
    void moreReadsGoAtOnceOnlyWhileTheyWait_data();
    void moreReadsGoAtOnceOnlyWhileTheyWait();
};

void TestTagReader::fieldsOfOneFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<TagFields>("expected");

    const QByteArray sound = audio(2000);
    // Version 2.2 has frame names of three letters. The genre "(17)" loses its parentheses but
    // stays a number, while the same number in an ID3v1 record further down becomes "Rock".
    QTest::newRow("ID3v2.2, written by hand") << id3v22({{"TT2", "Title22"},
                                                         {"TP1", "Artist22"},
                                                         {"TAL", "Album22"},
                                                         {"TRK", "3/12"},
                                                         {"TPA", "1/2"},
                                                         {"TYE", "1999"},
                                                         {"TCO", "(17)"}}) +
                                                     sound
                                              << tagged(u"Artist22"_s, u"Title22"_s, u"Album22"_s,
                                                        u"3/12"_s, u"1/2"_s, u"1999"_s, u"17"_s);
    QTest::newRow("ID3v2.3 in UTF-16") << id3v2(3, {{"TPE1", u"Мумий Тролль"_s},
                                                    {"TIT2", u"Владивосток 2000"_s},
                                                    {"TALB", u"Морская"_s},
                                                    {"TRCK", u"07"_s},
                                                    {"TYER", u"1997"_s},
                                                    {"TCON", u"Rock"_s}}) +
                                              sound
                                       << tagged(u"Мумий Тролль"_s, u"Владивосток 2000"_s,
                                                 u"Морская"_s, u"07"_s, {}, u"1997"_s, u"Rock"_s);
    // The recording date is kept whole and not cut down to the year.
    QTest::newRow("ID3v2.4 in UTF-8, a list of artists")
        << id3v2(4, {{"TPE1", u"Björk"_s, Frame::Utf8},
                     {"TIT2", u"Jóga"_s, Frame::Utf8},
                     {"TDRC", u"1997-09-22"_s, Frame::Utf8},
                     {"TPOS", u"2/2"_s, Frame::Utf8}}) +
               sound
        << tagged(u"Björk"_s, u"Jóga"_s, {}, {}, u"2/2"_s, u"1997-09-22"_s);
    // The frames claim Latin-1, but many programs wrote other 8-bit text there. Such bytes are
    // therefore kept raw and decoded with the page the test passes, as those of an ID3v1 record
    // are.
    QTest::newRow("ID3v2 Latin-1 frames holding Windows-1251 bytes")
        << id3v2(3, {{"TPE1", {}, Frame::Latin1, cp1251(u"Кино"_s)},
                     {"TIT2", {}, Frame::Latin1, cp1251(u"Группа крови"_s)},
                     {"TALB", u"Plain"_s, Frame::Latin1}}) +
               sound
        << tagged(u"Кино"_s, u"Группа крови"_s, u"Plain"_s);
    // The artist is valid UTF-8 and the title is Windows-1251, so each item is decoded by what its
    // own bytes are.
    QTest::newRow("APE, UTF-8 and 8-bit items, any letter case of the keys")
        << sound + ape({{"Artist", u"Сплин"_s.toUtf8()},
                        {"TITLE", cp1251(u"Выхода нет"_s)},
                        {"Album", "25th"},
                        {"Track", "4/11"},
                        {"Year", "2001"},
                        {"Genre", "Rock"}})
        << tagged(u"Сплин"_s, u"Выхода нет"_s, u"25th"_s, u"4/11"_s, {}, u"2001"_s, u"Rock"_s);
    QTest::newRow("ID3v1 only, genre by number")
        << sound + id3v1(cp1251(u"Звезда"_s), "Kino", "Album", 1989, 7, 17)
        << tagged(u"Kino"_s, u"Звезда"_s, u"Album"_s, u"7"_s, {}, u"1989"_s, u"Rock"_s);
    // Tags are merged field by field: artist and title come from ID3v2, and the album, which it
    // lacks, from ID3v1.
    QTest::newRow("ID3v1 and ID3v2 disagree: ID3v2 wins, ID3v1 fills what it lacks")
        << id3v2(4, {{"TPE1", u"New Artist"_s}, {"TIT2", u"New Title"_s}}) + sound +
               id3v1("Old Title", "Old Artist", "Old Album")
        << tagged(u"New Artist"_s, u"New Title"_s, u"Old Album"_s);
    QTest::newRow("APE before ID3v1: APE first")
        << sound + ape({{"Artist", "Ape Artist"}}) + id3v1("V1 Title", "V1 Artist")
        << tagged(u"Ape Artist"_s, u"V1 Title"_s);
    // All three ranks in one file: the title comes from ID3v2, the album from APE although ID3v1
    // has one too, and the artist and the year from ID3v1, since neither of the others has them.
    QTest::newRow("ID3v2, APE and ID3v1 together")
        << id3v2(3, {{"TIT2", u"Two"_s}}) + sound + ape({{"Album", "Ape Album"}}) +
               id3v1("V1 Title", "V1 Artist", "V1 Album", 2004)
        << tagged(u"V1 Artist"_s, u"Two"_s, u"Ape Album"_s, {}, {}, u"2004"_s);
    QTest::newRow("a tag with a title and no artist")
        << id3v2(4, {{"TIT2", u"Alone"_s}}) + sound << tagged({}, u"Alone"_s);
    QTest::newRow("blanks around fields go")
        << id3v2(4, {{"TPE1", u"  Spaced \t"_s}}) + sound << tagged(u"Spaced"_s, {});

    // A size of a megabyte in a file of a few kilobytes: nothing of that tag is read.
    const QByteArray claimsMore = declaringId3v2Size(id3v2(4, {{"TIT2", u"Cut short"_s}}), 1 << 20);
    // The tag is dropped as a whole, with its intact title frame, and the record at the end is
    // still used.
    QTest::newRow("an ID3v2 tag claiming more bytes than the file holds, ID3v1 behind")
        << claimsMore + sound + id3v1("Title", "Artist") << tagged(u"Artist"_s, u"Title"_s);
    QTest::newRow("an ID3v2 tag claiming more bytes than the file holds, alone")
        << claimsMore + sound << TagFields{};
    QByteArray frameClaimsMore = id3v2(4, {{"TPE1", u"Before"_s}, {"TIT2", u"Too long"_s}});
    // The four bytes after the frame's name are its size. Filled with 0x7f they give the largest
    // number that seven bits per byte can hold, 268,435,455. The artist frame in front of it must
    // survive.
    frameClaimsMore.replace(frameClaimsMore.indexOf("TIT2") + 4, 4, "\x7f\x7f\x7f\x7f");
    QTest::newRow("an ID3v2 frame claiming more bytes than its tag")
        << frameClaimsMore + sound << tagged(u"Before"_s, {});
    QByteArray itemClaimsMore = ape({{"Artist", "Before"}, {"Title", "Too long"}});
    // In an APE item eight bytes stand before the key: four of value size and four of flags.
    // Stepping back by eight from the key gives the item's start.
    const qsizetype titleAt = itemClaimsMore.indexOf("Title") - 8;
    itemClaimsMore[titleAt + 3] = 0x7f; // the item's value size, little-endian
    QTest::newRow("an APE item claiming more bytes than its tag")
        << sound + itemClaimsMore << tagged(u"Before"_s, {});
    QByteArray apeClaimsMore = ape({{"Artist", "Too big"}});
    // The footer is the last 32 bytes, with the tag size at offset 12, lowest byte first. Two
    // bytes of 0xff make it at least 65,535, far more than the 2000 bytes of audio and the small
    // tags around it.
    apeClaimsMore[apeClaimsMore.size() - 32 + 12] = char(0xff);
    apeClaimsMore[apeClaimsMore.size() - 32 + 13] = char(0xff);
    QTest::newRow("an APE tag claiming more bytes than the file holds, ID3v1 behind")
        << sound + apeClaimsMore + id3v1("Title", "Artist") << tagged(u"Artist"_s, u"Title"_s);
    QTest::newRow("\"ID3\" and no tag behind it") << "ID3\xff\xff garbage" + sound << TagFields{};
    QTest::newRow("an empty file") << QByteArray() << TagFields{};
    QTest::newRow("audio and no tag") << sound << TagFields{};
    QTest::newRow("shorter than an ID3v1 record") << QByteArray("TAG") << TagFields{};

    // TagLib would look for an ID3v2 tag through the whole of such a file byte by byte and
    // find the one in the middle; only the tags at the end count.
    const QByteArray half = audio(2 * 1024 * 1024);
    QTest::newRow("4 MB without an ID3 header or a frame sync")
        << half + id3v2(4, {{"TPE1", u"Hidden"_s}}) + half + id3v1("End Title", "End Artist")
        << tagged(u"End Artist"_s, u"End Title"_s);
}

void TestTagReader::fieldsOfOneFile()
{
    QFETCH(QByteArray, content);
    QFETCH(TagFields, expected);

    TempDirectory dir;
    dir.write(u"song.mp3"_s, content);
    const TagFileReader reader(QFile::encodeName(dir.path()), TestServices::machine());
    const RawTagFields raw = reader.read("song.mp3");
    // A fixed page keeps the expected texts apart from the guessing of a page, which
    // codePageOfAFolder tests.
    QCOMPARE(decodeTagFields(raw, CodePage::Windows1251), expected);
    // The same bytes from memory, as the fuzz target reads them.
    QCOMPARE(readFromMemory(content), raw);
}

void TestTagReader::filesThatCannotBeOpened()
{
    TempDirectory dir;
    dir.write(u"song.mp3"_s, id3v1("Title", "Artist"));
    QVERIFY(QDir(dir.path()).mkdir(u"folder.mp3"_s));
    // Opening a pipe that has no writer must be reported as a failure at once and not block.
    QVERIFY(::mkfifo(QFile::encodeName(dir.filePath(u"pipe.mp3"_s)).constData(), 0600) == 0);
    dir.write(u"locked.mp3"_s, id3v1("Title", "Artist"));
    // Leaves the right to write but none to read, so the file exists and still cannot be opened
    // for reading.
    QVERIFY(QFile::setPermissions(dir.filePath(u"locked.mp3"_s), QFileDevice::WriteOwner));
    // A name that is not UTF-8 is found by its bytes.
    const QByteArray rawName("\xcf\xe5\xf1\xed\xff.mp3");
    const QByteArray rawPath = QFile::encodeName(dir.path()) + '/' + rawName;
    // The POSIX call takes the name as bytes; a QString on the way could not carry 0xff unchanged.
    const int fd = ::open(rawPath.constData(), O_WRONLY | O_CREAT, 0600);
    QVERIFY(fd >= 0);
    const QByteArray record = id3v1("Raw", "Name");
    QCOMPARE(::write(fd, record.constData(), size_t(record.size())), ssize_t(record.size()));
    ::close(fd);

    const TagFileReader reader(QFile::encodeName(dir.path()), TestServices::machine());
    const auto status = [&](const QByteArray &name) { return reader.read(name).status; };
    QCOMPARE(status("song.mp3"), TagFields::Status::Tagged);
    QCOMPARE(status(rawName), TagFields::Status::Tagged);
    QCOMPARE(status("gone.mp3"), TagFields::Status::CannotOpen);
    QCOMPARE(status("folder.mp3"), TagFields::Status::CannotOpen);
    QCOMPARE(status("pipe.mp3"), TagFields::Status::CannotOpen);
    // Root may read the file in spite of its permissions, so this check makes sense for other
    // users alone.
    if (::geteuid() != 0)
        QCOMPARE(status("locked.mp3"), TagFields::Status::CannotOpen);

    // The directory itself gone: every file cannot be opened.
    const TagFileReader nowhere(QFile::encodeName(dir.filePath(u"missing"_s)),
                                TestServices::machine());
    // The reader can be made for a missing directory; the failure shows in the status of each file
    // read through it.
    QCOMPARE(nowhere.read("song.mp3").status, TagFields::Status::CannotOpen);
}

// A folder's files, each a list of contents, with their 8-bit titles in ID3v1 or ID3v2.
void TestTagReader::codePageOfAFolder_data()
{
    QTest::addColumn<QList<QByteArray>>("contents");
    QTest::addColumn<CodePage>("chosen");
    QTest::addColumn<QStringList>("titles");

    const QStringList russian{u"Группа крови"_s, u"Звезда по имени Солнце"_s, u"Кукушка"_s,
                              u"Пачка сигарет"_s};
    const QStringList latin{u"Motörhead"_s, u"Café del Mar"_s, u"Über den Wolken"_s,
                            u"Mötley Crüe"_s};
    // Writes each title in the given codec, either as a Latin-1 frame of an ID3v2 tag or into an
    // ID3v1 record, whose title field holds 30 bytes at most. Neither place says which code page
    // was used, so the bytes alone have to tell.
    const auto folder = [](const char *codec, const QStringList &titles, bool inId3v2 = false) {
        QList<QByteArray> contents;
        for (const QString &title : titles) {
            const QByteArray bytes = encoded(codec, title);
            contents.append(inId3v2 ? id3v2(3, {{"TIT2", {}, Frame::Latin1, bytes}}) + audio(300)
                                    : audio(300) + id3v1(bytes.left(30), "Artist"));
        }
        return contents;
    };

    // This and the next two rows hold the same titles in three Cyrillic code pages, so the results
    // differ only if the wrong page is found.
    QTest::newRow("Windows-1251") << folder("windows-1251", russian) << CodePage::Auto << russian;
    QTest::newRow("KOI8-R") << folder("KOI8-R", russian) << CodePage::Auto << russian;
    QTest::newRow("CP866") << folder("IBM866", russian) << CodePage::Auto << russian;
    QTest::newRow("Windows-1252, in ID3v2 Latin-1 frames")
        << folder("windows-1252", latin, true) << CodePage::Auto << latin;
    QTest::newRow("Windows-1252 in ID3v1")
        << folder("windows-1252", latin) << CodePage::Auto << latin;
    QTest::newRow("pure ASCII") << folder("windows-1252", {u"Plain"_s, u"Text"_s}) << CodePage::Auto
                                << QStringList{u"Plain"_s, u"Text"_s};

    // UTF-8 text never counts: the Latin-1 bytes beside Cyrillic UTF-8 decide.
    QList<QByteArray> mixed = folder("windows-1252", latin);
    mixed.append(id3v2(4, {{"TIT2", u"Кино и немцы, UTF-8"_s, Frame::Utf8}}) + audio(300));
    mixed.append(audio(300) + id3v1(u"Ёлка"_s.toUtf8(), "Artist"));
    mixed.append(audio(300));
    // Seven files give seven titles, the untagged one an empty title. Had the UTF-8 bytes been
    // counted as 8-bit text, they could have tipped the choice away from Windows-1252.
    QTest::newRow("mixed with UTF-8 and untagged files")
        << mixed << CodePage::Auto
        << latin + QStringList{u"Кино и немцы, UTF-8"_s, u"Ёлка"_s, QString()};

    // The single letter é, byte 0xE9, is too little to judge by, so the default Windows-1251
    // applies and reads it as й.
    QTest::newRow("too little text: Windows-1251")
        << folder("windows-1252", {u"Beyoncé"_s}) << CodePage::Auto << QStringList{u"Beyoncй"_s};
    // A chosen page is used even where the text would point to another: ö is byte 0xF6, which is ц
    // in Windows-1251.
    QTest::newRow("chosen Windows-1251 over a Latin-1 folder")
        << folder("windows-1252", latin) << CodePage::Windows1251
        << QStringList{u"Motцrhead"_s, u"Cafй del Mar"_s, u"Ьber den Wolken"_s, u"Mцtley Crьe"_s};
    QTest::newRow("chosen KOI8-R")
        << folder("KOI8-R", {u"Кино"_s}) << CodePage::Koi8R << QStringList{u"Кино"_s};
    QTest::newRow("chosen CP866") << folder("IBM866", {u"Кино"_s}) << CodePage::Cp866
                                  << QStringList{u"Кино"_s};
    QTest::newRow("chosen Windows-1252") << folder("windows-1252", {u"Beyoncé"_s})
                                         << CodePage::Windows1252 << QStringList{u"Beyoncé"_s};
    QTest::newRow("chosen Windows-1250")
        << folder("windows-1250", {u"Dvořák"_s, u"Příliš žluťoučký kůň"_s}) << CodePage::Windows1250
        << QStringList{u"Dvořák"_s, u"Příliš žluťoučký kůň"_s};
    // Choosing a page settles how 8-bit text is read; a field that is valid UTF-8 is not touched
    // by it.
    QTest::newRow("chosen, UTF-8 stays UTF-8")
        << QList<QByteArray>{audio(300) + id3v1(u"Ёлка"_s.toUtf8(), "Artist")} << CodePage::Koi8R
        << QStringList{u"Ёлка"_s};
}

void TestTagReader::codePageOfAFolder()
{
    QFETCH(QList<QByteArray>, contents);
    QFETCH(CodePage, chosen);
    QFETCH(QStringList, titles);

    TempDirectory dir;
    QList<QByteArray> names;
    for (qsizetype i = 0; i < contents.size(); ++i) {
        names.append("song" + QByteArray::number(i) + ".mp3");
        dir.write(QString::fromLatin1(names.last()), contents.at(i));
    }
    ScriptedDialogs dialogs;
    QStringList read;
    // The results come in the order of the names, so the titles can be compared by position.
    for (const TagFields &fields : readTagFields(QFile::encodeName(dir.path()), names, chosen,
                                                 dialogs, TestServices::machine()))
        read.append(fields[TagField::Title]);
    QCOMPARE(read, titles);
}

// The ID3v1 command keeps its lines and reads their 8-bit bytes in the folder's code page.
void TestTagReader::tagNamesFollowTheCodePage()
{
    TempDirectory dir;
    const QStringList artists{u"Motörhead"_s, u"Björk"_s, u"Sigur Rós"_s, u"Mötley Crüe"_s};
    QStringList files;
    for (qsizetype i = 0; i < artists.size(); ++i) {
        files.append(u"%1.mp3"_s.arg(i));
        dir.write(files.last(),
                  audio(200) + id3v1("  Title ", encoded("windows-1252", artists.at(i))));
    }
    // Makes new lists for each page, so the second run cannot pass on lines left by the first.
    const auto lines = [&](CodePage page) {
        StubWorkLists lists(dir.path());
        lists.setFiles(files);
        ScriptedDialogs dialogs;
        readMp3TagNames(lists, dialogs, page, TestServices::machine());
        return lists.namesText();
    };
    // Four artists with accented letters are enough for Windows-1252 to be found, unlike the
    // single title of the row that falls back to Windows-1251.
    QCOMPARE(lines(CodePage::Auto),
             u"Motörhead - Title\nBjörk - Title\nSigur Rós - Title\nMötley Crüe - Title\n"_s);
    QCOMPARE(lines(CodePage::Windows1251),
             u"Motцrhead - Title\nBjцrk - Title\nSigur Rуs - Title\nMцtley Crьe - Title\n"_s);
}

// An ID3v2.3 tag of one compressed title frame: its text (an encoding byte first) deflated
// with zlib behind the inflated size, as the frame's compression flag says.
static QByteArray compressedTitleTag(const QByteArray &frameText)
{
    // Frame sizes in version 2.3 are plain 32-bit numbers with the highest byte first, unlike the
    // tag's own size, which has seven bits in each byte.
    const auto bigEndian = [](quint32 value) {
        QByteArray bytes(4, '\0');
        for (int i = 0; i < 4; ++i)
            bytes[i] = char(value >> (24 - 8 * i));
        return bytes;
    };
    // qCompress puts the inflated size in front of the zlib stream; the frame has its own.
    const QByteArray data = bigEndian(quint32(frameText.size())) + qCompress(frameText).mid(4);
    // The frame's size counts the four bytes of the inflated size as well as the stream. In
    // version 2.3 the 0x80 in the second flag byte marks compression.
    const QByteArray frame =
        "TIT2" + bigEndian(quint32(data.size())) + QByteArray("\0\x80", 2) + data;
    QByteArray size;
    // The four shifts 21, 14, 7 and 0 take seven bits each, and the top bit of each byte stays
    // clear. The size leaves out the ten bytes of the tag's header.
    for (int shift = 21; shift >= 0; shift -= 7)
        size.append(char((frame.size() >> shift) & 0x7f));
    return QByteArray("ID3\x03\0\0", 6) + size + frame;
}

// Packs a size into four bytes of seven bits, highest first: 1000 is 7 * 128 + 104 and becomes 00
// 00 07 68 in hex. Up to 268,435,455 fits; higher bits would be lost.
static QByteArray synchSafeSize(qsizetype size)
{
    QByteArray bytes;
    for (int shift = 21; shift >= 0; shift -= 7)
        bytes.append(char((size >> shift) & 0x7f));
    return bytes;
}

// An ID3v2.4 tag of one compressed title frame whose flags lack the data length indicator:
// TagLib skips the four bytes of a length in front of the zlib stream all the same.
static QByteArray compressedWithoutLengthFlag(const QByteArray &frameText)
{
    // The first four bytes are zeros, so a check that takes them for the inflated size learns
    // nothing of how large the text becomes.
    const QByteArray data = QByteArray(4, '\0') + qCompress(frameText).mid(4);
    // In version 2.4 the 0x08 in the second flag byte marks compression, and the data length
    // indicator would be 0x01, which is left clear here.
    const QByteArray frame = "TIT2" + synchSafeSize(data.size()) + QByteArray("\0\x08", 2) + data;
    return QByteArray("ID3\x04\0\0", 6) + synchSafeSize(frame.size()) + frame;
}

// An ID3v2.3 tag whose compressed title frame declares the first bytes of its stream alone:
// the rest follows it in the tag, and TagLib inflates from the frame's data to the tag's end.
static QByteArray compressedRunningOn(const QByteArray &frameText)
{
    const QByteArray tag = compressedTitleTag(frameText);
    QByteArray shortened = tag;
    // Four bytes of inflated size and the first 20 bytes of the zlib stream.
    const qsizetype declared = 4 + 20;
    // The frame's size stands 14 bytes into the tag, after the ten bytes of its header and the
    // four of the frame's name. The size in the header is not changed, so the rest of the stream
    // still lies within the tag.
    for (int i = 0; i < 4; ++i)
        shortened[10 + 4 + i] = char((declared >> (24 - 8 * i)) & 0xff);
    return shortened;
}

// An ID3v2.4 tag of chapter frames, each within the one before, the innermost holding a title;
// a title of its own after them.
static QByteArray nestedChapters(int depth)
{
    // The size 6 is one encoding byte and the five letters of "Inner".
    QByteArray body = "TIT2" + synchSafeSize(6) + QByteArray(2, '\0') + QByteArray("\0Inner", 6);
    for (int i = 0; i < depth; ++i) {
        // A chapter begins with its identifier, here "c" with a zero byte to end it, and 16 bytes
        // of times and offsets; the frames inside it follow. Each level thus adds 28 bytes with
        // its header, so 60,000 levels come to about 1.7 MB, small enough to pass a check on the
        // size of the tag.
        const QByteArray fields = "c" + QByteArray(17, '\0') + body;
        body = "CHAP" + synchSafeSize(fields.size()) + QByteArray(2, '\0') + fields;
    }
    // Stands beside the chapters and not in one, so this is the title of the file; "Inner" belongs
    // to a chapter.
    body += "TIT2" + synchSafeSize(6) + QByteArray(2, '\0') + QByteArray("\0Outer", 6);
    return QByteArray("ID3\x04\0\0", 6) + synchSafeSize(body.size()) + body;
}

// Sparse files of a gigabyte whose tags declare sizes that a reader believing them would
// allocate; each either gives what its other tags hold or is read as it is.
void TestTagReader::tagsDeclaringMoreThanTheyMayAreNotRead_data()
{
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<qint64>("length");
    QTest::addColumn<QByteArray>("end");
    QTest::addColumn<TagFields>("expected");

    constexpr qint64 gigabyte = 1 << 30;
    constexpr qint64 megabyte = 1 << 20;
    const QByteArray lying = id3v2(3, {{"TIT2", u"Lying"_s}});
    const QByteArray record = id3v1("V1 Title", "V1 Artist");
    const QByteArray apeTag = ape({{"Artist", "Ape Artist"}});
    // One byte less than 256 MB is the largest size that the header's 28 bits can hold.
    QTest::newRow("ID3v2 declaring 256 MB, ID3v1 behind")
        << declaringId3v2Size(lying, 256 * megabyte - 1) << gigabyte << record
        << tagged(u"V1 Artist"_s, u"V1 Title"_s);
    // An ID3v2 tag may have 64 MB at most. This one is over it, although the file is long enough
    // to hold it, and the 60 MB of the next row are under it.
    QTest::newRow("ID3v2 declaring 65 MB")
        << declaringId3v2Size(lying, 65 * megabyte) << gigabyte << QByteArray() << TagFields{};
    // The bytes after the title frame are a hole in the file and read as zeros, which end the
    // frames as padding does.
    QTest::newRow("ID3v2 declaring 60 MB of padding: read")
        << declaringId3v2Size(lying, 60 * megabyte) << gigabyte << QByteArray()
        << tagged({}, u"Lying"_s);
    QTest::newRow("APE declaring the whole file")
        << QByteArray() << gigabyte << declaringApeSize(apeTag, quint32(gigabyte)) << TagFields{};
    // The limit for APE is 16 MB, so 17 are refused here and 15 are read in the next row.
    QTest::newRow("APE declaring 17 MB")
        << QByteArray() << gigabyte << declaringApeSize(apeTag, 17 * megabyte) << TagFields{};
    // The larger size moves the start of the tag back into zeros, so the real artist item is not
    // reached where the first item should be. The tag still counts as found: the status is Tagged
    // and the fields are empty.
    QTest::newRow("APE declaring 15 MB of zero items: read, no fields")
        << QByteArray() << gigabyte << declaringApeSize(apeTag, 15 * megabyte) << tagged({}, {});
    // Refusing one tag must not stop the search: both large ones are passed over in turn and the
    // small record is used.
    QTest::newRow("ID3v2 and APE both lying, ID3v1 behind")
        << declaringId3v2Size(lying, 200 * megabyte) << gigabyte
        << declaringApeSize(apeTag, quint32(gigabyte / 2)) + record
        << tagged(u"V1 Artist"_s, u"V1 Title"_s);
    const QByteArray packed = compressedTitleTag(QByteArray("\0Packed", 7));
    QTest::newRow("a compressed frame: read")
        << packed << packed.size() + 4096 << QByteArray() << tagged({}, u"Packed"_s);
    // TagLib would inflate it whole, however large.
    const QByteArray bomb = compressedTitleTag('\0' + QByteArray(32 * megabyte, 'a'));
    // Repeated letters deflate to about a thousandth of their size, so both the tag and the file
    // look harmlessly small. What the frame would inflate to has to be checked before TagLib
    // parses the tag.
    QTest::newRow("a compressed frame inflating to 32 MB, ID3v1 behind")
        << bomb << bomb.size() + 4096 << record << tagged(u"V1 Artist"_s, u"V1 Title"_s);
    const QByteArray unflagged = compressedWithoutLengthFlag('\0' + QByteArray(32 * megabyte, 'a'));
    QTest::newRow("a compressed 2.4 frame without its length's flag, inflating to 32 MB")
        << unflagged << unflagged.size() + 4096 << record << tagged(u"V1 Artist"_s, u"V1 Title"_s);
    // Looking at the 24 declared bytes alone would find little to inflate, so the check has to
    // follow the stream as far as TagLib would.
    const QByteArray runningOn = compressedRunningOn('\0' + QByteArray(32 * megabyte, 'a'));
    QTest::newRow("a compressed frame whose stream runs on past it, inflating to 32 MB")
        << runningOn << runningOn.size() + 4096 << record << tagged(u"V1 Artist"_s, u"V1 Title"_s);
    // TagLib reads each chapter's frames by calling itself: deep enough, its stack runs out.
    const QByteArray deepChapters = nestedChapters(60000);
    QTest::newRow("chapters within chapters 60,000 deep, ID3v1 behind")
        << deepChapters << deepChapters.size() + 4096 << record
        << tagged(u"V1 Artist"_s, u"V1 Title"_s);
    // Nesting as such is no reason to refuse a tag. The title comes from the tag itself, and the
    // artist, which it lacks, from the record at the end.
    const QByteArray chapters = nestedChapters(4);
    QTest::newRow("chapters within chapters four deep: read")
        << chapters << chapters.size() + 4096 << record << tagged(u"V1 Artist"_s, u"Outer"_s);
    // A tag that really is this large stays within the limit and has to be read like any other.
    const QByteArray cover =
        id3v2(4, {{"TPE1", u"Обложка"_s}, {"TIT2", u"Большая"_s}}, 50 * megabyte);
    QTest::newRow("a real 50 MB ID3v2 tag with a cover")
        << cover << cover.size() + 4096 << QByteArray() << tagged(u"Обложка"_s, u"Большая"_s);
}

void TestTagReader::tagsDeclaringMoreThanTheyMayAreNotRead()
{
    QFETCH(QByteArray, start);
    QFETCH(qint64, length);
    QFETCH(QByteArray, end);
    QFETCH(TagFields, expected);

    TempDirectory dir;
    // Checked because a sparse file can fail to be written, and the comparison below would then
    // say nothing about the reader.
    QVERIFY(writeSparse(dir.filePath(u"song.mp3"_s), start, length, end));
    const TagFileReader reader(QFile::encodeName(dir.path()), TestServices::machine());
    QCOMPARE(decodeTagFields(reader.read("song.mp3"), CodePage::Windows1251), expected);
}

// More files with big tags than the shared budget holds at once: the threads take turns,
// and every file is read.
void TestTagReader::tagsLargerThanTheReadBudgetTogether()
{
    TempDirectory dir;
    QList<QByteArray> names;
    // Below the 64 MB that a single tag may have, so none is refused for its own size; the 16 tags
    // declare 960 MB together.
    const qint64 declared = 60 << 20;
    for (int i = 0; i < 16; ++i) {
        names.append("song" + QByteArray::number(i) + ".mp3");
        const QByteArray tag =
            declaringId3v2Size(id3v2(4, {{"TIT2", u"Title %1"_s.arg(i), Frame::Utf8}}), declared);
        // The record holds another title on purpose: a big tag skipped for want of budget, instead
        // of waited for, would give "V1". The file is twice as long as the declared size, so the
        // tag fits into it.
        QVERIFY(writeSparse(dir.filePath(QString::fromLatin1(names.last())), tag, 2 * declared,
                            id3v1("V1", "V1")));
    }
    ScriptedDialogs dialogs;
    const QList<TagFields> fields = readTagFields(QFile::encodeName(dir.path()), names,
                                                  CodePage::Auto, dialogs, TestServices::machine());
    QCOMPARE(fields.size(), names.size());
    // Each title carries the file's number, so results put into the wrong place show as well.
    for (qsizetype i = 0; i < fields.size(); ++i)
        QCOMPARE(fields.at(i)[TagField::Title], u"Title %1"_s.arg(i));
}

// Tags of a few bytes are read at once while nearly all of the shared budget is held
// elsewhere, as many reads in flight need: only compressed frames draw for what they
// inflate to, and wait their turn when it is more than the budget has left.
void TestTagReader::smallTagsDoNotWaitForTheReadBudget_data()
{
    QTest::addColumn<QByteArray>("tag");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("waits");
    QTest::newRow("plain frames") << id3v2(3, {{"TIT2", u"Plain"_s}}) << u"Plain"_s << false;
    QTest::newRow("a compressed frame inflating to a few bytes")
        << compressedTitleTag(QByteArray("\0Packed", 7)) << u"Packed"_s << false;
    // The test leaves 1 MB of the budget free. The 4 MB this frame inflates to do not fit, so the
    // read has to wait, although the tag in the file is tiny.
    QTest::newRow("a compressed frame inflating to 4 MB")
        << compressedTitleTag('\0' + QByteArray(4 << 20, 'a')) << QString(4 << 20, u'a') << true;
}

void TestTagReader::smallTagsDoNotWaitForTheReadBudget()
{
    QFETCH(QByteArray, tag);
    QFETCH(QString, title);
    QFETCH(bool, waits);
    TempDirectory dir;
    dir.write(u"song.mp3"_s, tag + audio(2000));
    const TagFileReader reader(QFile::encodeName(dir.path()), TestServices::machine());

    TagBounds::TagMemoryBudget &budget = TagBounds::sharedReadBudget();
    // Takes all but 1 MB. The optional lets the test give the reservation back at a point of its
    // choosing and not just at the end of the function.
    std::optional<TagBounds::TagMemoryBudget::Reservation> elsewhere =
        budget.reserve(budget.size() - (1 << 20));
    // Without the reservation nothing would have to wait, and the rows that expect no waiting
    // would pass without testing anything.
    QVERIFY(elsewhere && *elsewhere);
    std::atomic<bool> done = false;
    // A plain variable is enough: the thread writes it, and it is read here only after join.
    RawTagFields fields;
    std::thread reading([&] {
        fields = reader.read("song.mp3");
        done = true;
    });
    // Ends as soon as the read has either finished or joined the queue for the budget, so no
    // waiting time has to be guessed.
    while (!done && budget.waiting() == 0)
        std::this_thread::yield();
    // Has to be noted before the reservation goes back, since after that a waiting read finishes
    // too.
    const bool waited = !done;
    // Must come before join: a read that waits for this memory would otherwise not end, and join
    // would block for ever.
    elsewhere.reset();
    reading.join();
    // The checks stand after join because a failed QCOMPARE returns at once, and destroying a
    // std::thread that is still joinable ends the program.
    QCOMPARE(waited, waits);
    QCOMPARE(decodeTagFields(fields, CodePage::Windows1251)[TagField::Title], title);
}

void TestTagReader::parallelReadingMatchesOneByOne_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("count");
    QTest::newRow("one file") << 7u << 1;
    QTest::newRow("fewer files than threads") << 11u << 5;
    QTest::newRow("many files, seed 1") << 1u << 300;
    QTest::newRow("many files, seed 2") << 2u << 300;
}

void TestTagReader::parallelReadingMatchesOneByOne()
{
    QFETCH(quint32, seed);
    QFETCH(int, count);
    TempDirectory dir;
    const QList<QByteArray> names = writeRandomFolder(dir, seed, count);

    // One file after the other, through the same steps.
    const TagFileReader reader(QFile::encodeName(dir.path()), TestServices::machine());
    QList<RawTagFields> raw;
    CodePageDetector detector;
    // The first pass only collects: the page depends on the text of all files, so no field can be
    // decoded until the last one has been read.
    for (const QByteArray &name : names) {
        raw.append(reader.read(name));
        addEightBitText(detector, raw.last());
    }
    const CodePage page = detector.result();
    QList<TagFields> oneByOne;
    for (const RawTagFields &fields : raw)
        oneByOne.append(decodeTagFields(fields, page));

    CountingDialogs dialogs;
    // Compares the status of each file as well as its texts, so files that cannot be opened must
    // also be reported alike and in their places.
    QCOMPARE(readTagFields(QFile::encodeName(dir.path()), names, CodePage::Auto, dialogs,
                           TestServices::machine()),
             oneByOne);
    // The total is reported once, at the end. With several threads it could easily be reported
    // twice or before a smaller number.
    QCOMPARE(dialogs.reachedTotal, 1);
    QCOMPARE(dialogs.outOfOrder, 0);
    QCOMPARE(dialogs.lastProgress, count);

    // The ID3v1 command: its lines as one by one, byte for byte.
    QStringList files;
    for (const QByteArray &name : names)
        files.append(QString::fromLatin1(name));
    // A detector of its own, as this command looks at the artist and title of the ID3v1 records
    // alone; the text of the other tags could lead to another page.
    CodePageDetector id3v1Detector;
    QList<RawTagFields> tags;
    for (const QByteArray &name : names) {
        tags.append(reader.readId3v1ArtistAndTitle(name));
        addEightBitText(id3v1Detector, tags.last());
    }
    const CodePage id3v1Page = id3v1Detector.result();
    QString lines;
    for (const RawTagFields &tag : tags)
        lines += tagNameLine(tag, id3v1Page) + u'\n';
    StubWorkLists lists(dir.path());
    lists.setFiles(files);
    CountingDialogs id3v1Dialogs;
    readMp3TagNames(lists, id3v1Dialogs, CodePage::Auto, TestServices::machine());
    QCOMPARE(lists.namesText(), lines);
    // No names were set beforehand here, so the one change is the command's, made when all lines
    // are ready.
    QCOMPARE(lists.namesChangedCount, 1);
    QCOMPARE(id3v1Dialogs.reachedTotal, 1);
    QCOMPARE(id3v1Dialogs.outOfOrder, 0);
}

void TestTagReader::moreReadsGoAtOnceOnlyWhileTheyWait_data()
{
    QTest::addColumn<bool>("waits");
    QTest::addColumn<int>("mostAtOnce");
    // Jobs that take 2 ms each, as a read waiting for the disk does: the pool grows to its
    // limit (they also sleep, so that the threads are seen side by side).
    QTest::newRow("reads that wait") << true << 8;
    // Jobs that take 5 microseconds each, many enough for the pool to decide: the first
    // threads stay alone.
    QTest::newRow("reads from memory") << false << 2;
}

void TestTagReader::moreReadsGoAtOnceOnlyWhileTheyWait()
{
    QFETCH(bool, waits);
    QFETCH(int, mostAtOnce);
    std::atomic<int> atOnce = 0;
    std::atomic<int> seen = 0;
    // In job time this is 400 * 2 ms = 800 ms for the waiting jobs and 30,000 * 5 microseconds =
    // 150 ms for the quick ones.
    const qsizetype count = waits ? 400 : 30000;
    const JobTimeClock clock;
    const QList<int> results = readInParallel<int>(
        count,
        [&](qsizetype i) {
            // Counts this job too, so a job that runs alone sees 1.
            const int now = ++atOnce;
            // Keeps the highest number seen. When another thread changes it first, the failed
            // exchange loads the newer value into was, and the loop ends once that is no smaller
            // than now.
            for (int was = seen.load(); now > was && !seen.compare_exchange_weak(was, now);) {
            }
            // The pool measures this nominal time. The sleep below may take longer on a busy
            // machine without changing what the pool decides.
            jobTime += waits ? std::chrono::nanoseconds(std::chrono::milliseconds(2))
                             : std::chrono::nanoseconds(std::chrono::microseconds(5));
            if (waits) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            } else {
                // volatile keeps the compiler from removing the loop, so the quick jobs do a
                // little real work.
                volatile int work = 0;
                for (int k = 0; k < 3000; ++k)
                    work = work + k;
            }
            --atOnce;
            // Returning the index lets the checks below see that the results are in order of the
            // jobs.
            return int(i);
        },
        [](qsizetype, qsizetype) {}, ReaderThreads(2, 8, &clock));
    // One result for each job, also when threads were added on the way.
    QCOMPARE(results.size(), count);
    QCOMPARE(results.last(), int(count - 1));
    // Waiting jobs have to reach the limit of eight exactly. For quick ones two is just an upper
    // bound, as one thread may be done with them before the other gets a turn.
    if (waits)
        QCOMPARE(seen.load(), mostAtOnce);
    else
        QVERIFY(seen.load() <= mostAtOnce);
}

QTEST_GUILESS_MAIN(TestTagReader)
#include "tst_tagreader.moc"
