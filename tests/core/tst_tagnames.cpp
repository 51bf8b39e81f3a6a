/*
 * Checks the lines that readMp3TagNames makes from ID3v1 records: each test writes small files
 * into a temporary folder, runs the command on stub work lists with scripted dialogs, and compares
 * the names text that results. The records are put together byte by byte by field, record and
 * tagged, so a row decides what stands at each offset from the end of the file. A file that opens
 * but has no record gives the line "Artist - Title", and one that cannot be opened gives an empty
 * line, so that lines and files keep matching by position. The two tests on folder trees then run
 * readPatternNames over the same lists, to see that both commands open each file in its own
 * folder.
 */
#include "core/base/messages.h"
#include "core/names/filenamerules.h"
#include "core/names/patternnames.h"
#include "core/tags/tagnames.h"
#include "tests/support/scripteddialogs.h"
#include "tests/support/stubworklists.h"
#include "tests/support/tagfixtures.h"
#include "tests/support/tempdirectory.h"
#include "tests/support/testservices.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Audio bytes that are full of the marker, so a read from the wrong place finds a "tag".
QByteArray audio(qsizetype size)
{
    QByteArray bytes;
    // Whole pieces of eight bytes are added until the size is reached or passed, and truncate cuts
    // off the surplus: 400 bytes are exactly 50 pieces, while a size of 1 leaves just "T".
    while (bytes.size() < size)
        bytes += "TAGaudio";
    bytes.truncate(size);
    return bytes;
}

QByteArray field(const QByteArray &text, char pad = '\0')
{
    // A longer text would leave nothing to pad and push what follows it in the record off its
    // offset.
    Q_ASSERT(text.size() <= 30);
    return text + QByteArray(30 - text.size(), pad);
}

// A 128-byte record. Album, year, comment and genre hold letters, so a field read past
// its 30 bytes shows.
QByteArray record(const QByteArray &title, const QByteArray &artist,
                  const QByteArray &marker = "TAG")
{
    // The sizes add up to 128: 3 for the marker, 30 each for title and artist, 64 for album, year
    // and comment (30 + 4 + 30) and 1 for the genre. Title and artist go in as they are, so the
    // caller has to pass 30 bytes of each.
    const QByteArray rest = QByteArray(64, 'R') + '\x0c';
    return marker + title + artist + rest;
}

// A tagged file: some audio, then a record of zero-padded fields.
QByteArray tagged(const QByteArray &artist, const QByteArray &title, qsizetype audioSize = 400)
{
    // The arguments come in the order of the line, artist first, but the record stores the title
    // first, so they change places here.
    return audio(audioSize) + record(field(title), field(artist));
}

QByteArray windows1251(const QString &text)
{
    QStringEncoder encoder("windows-1251");
    return encoder.encode(text);
}

// Runs the command once and gives the names text as a list of one string. When a box was shown or
// the counts are off, the list holds a message instead, so the caller's QCOMPARE fails with the
// reason in its output.
QStringList readNames(const QString &directory, const QStringList &files, int *changes = nullptr)
{
    StubWorkLists lists(directory);
    lists.setFiles(files);
    // Old lines that the command has to replace entirely; any left over would show in the returned
    // text.
    lists.setNamesText(u"old\nnames\n\n"_s);
    ScriptedDialogs dialogs;
    readMp3TagNames(lists, dialogs, CodePage::Auto, TestServices::machine());
    // A file that cannot be opened gives an empty line, and never a message.
    if (!dialogs.shown.isEmpty())
        return {u"unexpected box: "_s + dialogs.texts().join(u'|')};
    if (lists.nameCount() != files.size() || dialogs.lastProgress != files.size() ||
        dialogs.progressTotal != files.size())
        return {u"count or progress differs from the file count"_s};
    // Setting the old text above was a change too, so one is taken off: a command that replaces
    // the names in a single step gives 1.
    if (changes)
        *changes = lists.namesChangedCount - 1;
    return QStringList{lists.namesText()};
}

} // namespace

// Qt Test runs a test once for each row of the _data slot that bears its name, and a test without
// such a slot once.
class TestTagNames : public QObject {
    Q_OBJECT

private slots:
    void nameFromOneFile_data();
    void nameFromOneFile();
    void unopenableFileGivesAnEmptyLine_data();
    void unopenableFileGivesAnEmptyLine();
    void linesFollowTheFileList();
    void placeholderLinesAreCountedInAHint_data();
    void placeholderLinesAreCountedInAHint();
    void readsTheListedFileByItsBytes();
    void eachFileOfATreeIsReadInItsOwnFolder();
    void eachFileOfATreeOfManyFoldersIsReadInItsOwnFolder();
};

void TestTagNames::nameFromOneFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("line");

    // Fills a field to its last byte, so no zero byte marks the end and the reader has to stop at
    // the field's length.
    const QByteArray thirty = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcd";
    const QString kino = u"Кино"_s;
    const QString blood = u"Группа крови"_s;

    QTest::newRow("untagged") << QByteArray(1000, 'x') << u"Artist - Title"_s;
    QTest::newRow("marker in lower case")
        << audio(400) + record(field("Y"), field("X"), "tag") << u"Artist - Title"_s;
    QTest::newRow("tagged") << tagged("X", "Y") << u"X - Y"_s;
    // The last 128 bytes are all "x", while the marker stands 125 times in the audio before them.
    // A reader that searched for the marker instead of looking at its fixed place would find a tag
    // here.
    QTest::newRow("marker only in the audio")
        << audio(1000) + QByteArray(128, 'x') << u"Artist - Title"_s;
    // The record is there though its fields are empty, so the line is the bare separator and not
    // the placeholder of an untagged file.
    QTest::newRow("zero-filled fields") << audio(400) + record(field({}), field({})) << u" - "_s;
    QTest::newRow("blank fields") << audio(400) + record(field({}, ' '), field({}, ' '))
                                  << u" - "_s;
    // The byte right after the title is the artist's "X"; after the artist in the next row it is
    // the album's "R". Reading one byte too many would put that letter into the line.
    QTest::newRow("30-letter title, no zero byte")
        << audio(400) + record(thirty, field("X")) << u"X - "_s + QString::fromLatin1(thirty);
    QTest::newRow("30-letter artist, no zero byte")
        << audio(400) + record(field("Y"), thirty) << QString::fromLatin1(thirty) + u" - Y"_s;
    QTest::newRow("blank padding and leading blanks")
        << audio(400) + record(field("Y", ' '), field("   X", ' ')) << u"X - Y"_s;
    QTest::newRow("control codes at the ends, tab inside kept")
        << tagged("\x01X\tZ\x1f", " \x02Y ") << u"X\tZ - Y"_s;
    // The field is "Y", four zero bytes, "junk", then zeros up to 30 bytes. The text ends at the
    // first zero byte, so what an earlier, longer title left behind does not come back.
    QTest::newRow("bytes after the zero byte ignored")
        << audio(400) + record(field("Y").replace(5, 4, "junk"), field("X")) << u"X - Y"_s;
    QTest::newRow("Windows-1251") << tagged(windows1251(kino), windows1251(blood))
                                  << kino + u" - "_s + blood;
    // These two letters lie apart from the rest of the Russian alphabet in Windows-1251, at 0xA8
    // and 0xB8 instead of 0xC0 to 0xFF, so a conversion by one range would lose them.
    QTest::newRow("Windows-1251 with Ё and ё")
        << tagged(windows1251(u"Ёлка"_s), windows1251(u"Всё"_s)) << u"Ёлка - Всё"_s;
    QTest::newRow("Windows-1251, 30 letters")
        << audio(400) + record(windows1251(QString(30, u'Я')), field(windows1251(kino)))
        << kino + u" - "_s + QString(30, u'Я');
    QTest::newRow("UTF-8") << tagged(kino.toUtf8(), blood.toUtf8()) << kino + u" - "_s + blood;
    // One byte for "A" and two for each of 15 letters make 31 bytes. Cutting at 30 leaves half of
    // the last letter, so 14 whole ones are expected. The broken end must not make the field pass
    // for 8-bit text.
    QTest::newRow("UTF-8 cut inside a character loses only that character")
        << audio(400) + record(("A" + QString(15, u'Я').toUtf8()).left(30), field("X"))
        << u"X - A"_s + QString(14, u'Я');
    // The artist is valid UTF-8 and the title is not; a single decision for the whole record would
    // garble one of them.
    QTest::newRow("each field decoded on its own")
        << tagged(kino.toUtf8(), windows1251(blood)) << kino + u" - "_s + blood;
    // Each break character gives a blank of its own, so "\r\n" leaves two. A break that stayed
    // would split one file's name over two lines and shift the names of the files after it.
    QTest::newRow("line breaks inside a field become blanks")
        << tagged("X\r\nZ", u"Y\u2029W"_s.toUtf8()) << u"X  Z - Y W"_s;
    // The editor's block and frame marks would split the line; the stand-in for an object
    // is drawn as nothing. The other noncharacters are letters like any other.
    QTest::newRow("editor's marks become blanks")
        << tagged(u"A\u2029B\uFDD0C\uFDD1D"_s.toUtf8(), u"E\uFFFCF"_s.toUtf8())
        << u"A B C D - E F"_s;
    // U+FDD2 and U+FFFD are the direct neighbours of marks that are replaced in the row above, so
    // a range one character too wide shows here.
    QTest::newRow("other noncharacters stay")
        << tagged(u"A\uFDD2B\uFDE0C\uFDEF"_s.toUtf8(), u"\uFFFDX"_s.toUtf8())
        << u"A\uFDD2B\uFDE0C\uFDEF - \uFFFDX"_s;
    // The file is exactly 128 bytes long, so the record begins at offset 0.
    QTest::newRow("record without audio") << tagged("X", "Y", 0) << u"X - Y"_s;
    QTest::newRow("one byte of audio") << tagged("X", "Y", 1) << u"X - Y"_s;
    // The marker stands at the start, but the genre byte is cut off, and 127 bytes are too few for
    // a record.
    QTest::newRow("127 bytes beginning with the marker")
        << tagged("X", "Y", 0).chopped(1) << u"Artist - Title"_s;
    QTest::newRow("just the marker") << QByteArray("TAG") << u"Artist - Title"_s;
    QTest::newRow("empty file") << QByteArray("") << u"Artist - Title"_s;
}

void TestTagNames::nameFromOneFile()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, line);
    TempDirectory dir;
    dir.write(u"a.mp3"_s, content);
    int changes = 0;
    QCOMPARE(readNames(dir.path(), {u"a.mp3"_s}, &changes), QStringList{line + u'\n'});
    QCOMPARE(changes, 1);
}

void TestTagNames::unopenableFileGivesAnEmptyLine_data()
{
    // Root opens any file whatever its permissions, so these are things that no one can
    // open as a file: a directory, a name that is gone, a link whose target is gone.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("names");
    const QStringList two{u"1.mp3"_s, u"2.mp3"_s};
    const QStringList three{u"1.mp3"_s, u"2.mp3"_s, u"3.mp3"_s};
    // The empty line of the last file still needs its own line end, or the list would be one name
    // short.
    QTest::newRow("directory, last of two") << u"directory"_s << two << u"X - Y\n\n"_s;
    QTest::newRow("directory between two") << u"directory"_s << three << u"X - Y\n\nA - B\n"_s;
    QTest::newRow("gone between two") << u"gone"_s << three << u"X - Y\n\nA - B\n"_s;
    QTest::newRow("dangling link between two") << u"link"_s << three << u"X - Y\n\nA - B\n"_s;
}

void TestTagNames::unopenableFileGivesAnEmptyLine()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, files);
    QFETCH(QString, names);
    TempDirectory dir;
    dir.write(u"1.mp3"_s, tagged("X", "Y"));
    dir.write(u"3.mp3"_s, tagged("A", "B"));
    const QString bad = dir.filePath(u"2.mp3"_s);
    // For the kind "gone" neither branch runs, so the listed 2.mp3 does not exist at all.
    if (kind == u"directory"_s)
        QVERIFY(QDir().mkdir(bad));
    else if (kind == u"link"_s)
        QVERIFY(QFile::link(dir.filePath(u"missing.mp3"_s), bad));
    QCOMPARE(readNames(dir.path(), files), QStringList{names});
}

void TestTagNames::linesFollowTheFileList()
{
    TempDirectory dir;
    dir.write(u"b.mp3"_s, tagged("B", "2"));
    dir.write(u"A.mp3"_s, tagged("A", "1"));
    dir.write(u"c.mp3"_s, QByteArray(10, 'x'));
    StubWorkLists lists(dir.path());
    // The files were written in another order; the lines have to follow this list and not the
    // order in which they were made.
    QCOMPARE(lists.files(), (QStringList{u"A.mp3"_s, u"b.mp3"_s, u"c.mp3"_s}));
    ScriptedDialogs dialogs;
    readMp3TagNames(lists, dialogs, CodePage::Auto, TestServices::machine());
    QCOMPARE(lists.namesText(), u"A - 1\nB - 2\nArtist - Title\n"_s);

    // With no files left the list is cleared.
    lists.setFiles({});
    // No files means an empty text, without even a line end, in place of the three lines from
    // before.
    readMp3TagNames(lists, dialogs, CodePage::Auto, TestServices::machine());
    QCOMPARE(lists.namesText(), QString());
}

// A folder's files by name, with their contents.
using Files = QMap<QString, QByteArray>;

void TestTagNames::placeholderLinesAreCountedInAHint_data()
{
    QTest::addColumn<Files>("files");
    QTest::addColumn<QString>("names");
    QTest::addColumn<QStringList>("hints");
    // Hides this file's own audio function within this test; tagged goes on using that one.
    const QByteArray audio = TagFixtures::audio(400);
    // Files 2, 3 and 4 lack an ID3v1 record, which makes the 3 of the hint; of these, files 2 and
    // 3 have other tags, which makes the 2. The bare audio counts in the first number alone.
    QTest::newRow("some with other tags")
        << Files{{u"1.mp3"_s, tagged("A", "1")},
                 {u"2.mp3"_s, TagFixtures::id3v2(4, {{"TIT2", u"Только ID3v2"_s}}) + audio},
                 {u"3.mp3"_s, audio + TagFixtures::ape({{"Title", "Only APE"}})},
                 {u"4.mp3"_s, audio}} // The lines stay what this command gives; the hint counts
                                      // them and names the command that reads the other tags.
        << u"A - 1\nArtist - Title\nArtist - Title\nArtist - Title\n"_s
        << QStringList{u"У 3 файлов нет тэга ID3v1 — их строки «Artist - Title». У 2 из них есть "
                       u"тэги ID3v2 или APE — их прочтёт «Загрузить имена по шаблону тэгов…» "
                       u"(Ctrl+Shift+T)."_s};
    QTest::newRow("none with other tags")
        << Files{{u"1.mp3"_s, audio}, {u"2.mp3"_s, tagged("B", "2")}, {u"3.mp3"_s, audio}}
        << u"Artist - Title\nB - 2\nArtist - Title\n"_s
        << QStringList{u"У 2 файлов нет тэга ID3v1 — их строки «Artist - Title»."_s};
    // When the two counts are equal, the hint says "all" instead of repeating the number.
    QTest::newRow("all with other tags")
        << Files{{u"1.mp3"_s, TagFixtures::id3v2(4, {{"TIT2", u"Один"_s}}) + audio},
                 {u"2.mp3"_s, audio + TagFixtures::ape({{"Title", "Two"}})}}
        << u"Artist - Title\nArtist - Title\n"_s
        << QStringList{u"У 2 файлов нет тэга ID3v1 — их строки «Artist - Title». У всех есть тэги "
                       u"ID3v2 или APE — их прочтёт «Загрузить имена по шаблону тэгов…» "
                       u"(Ctrl+Shift+T)."_s};
    QTest::newRow("every file with its record")
        << Files{{u"1.mp3"_s, tagged("A", "1")}, {u"2.mp3"_s, tagged("B", "2")}}
        << u"A - 1\nB - 2\n"_s << QStringList{};
}

// A placeholder line becomes a real file name once numbered; the user is told how many
// there are, without a box.
void TestTagNames::placeholderLinesAreCountedInAHint()
{
    QFETCH(Files, files);
    QFETCH(QString, names);
    QFETCH(QStringList, hints);
    TempDirectory dir;
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        dir.write(it.key(), it.value());
    StubWorkLists lists(dir.path());
    ScriptedDialogs dialogs;
    readMp3TagNames(lists, dialogs, CodePage::Auto, TestServices::machine());
    QCOMPARE(lists.namesText(), names);
    QCOMPARE(dialogs.hints, hints);
    QCOMPARE(dialogs.shown, {});
}

void TestTagNames::readsTheListedFileByItsBytes()
{
    // The listed name is not UTF-8; the name its lossy decoding gives belongs to another
    // file with another tag.
    TempDirectory dir;
    dir.writeRaw("\xff.mp3", tagged("Listed", "1"));
    // These three bytes are UTF-8 for U+FFFD, the character that decoding puts in place of the
    // invalid byte 0xFF. A reader that took the name through a QString would open this file and
    // give "Twin - 2".
    dir.writeRaw("\xef\xbf\xbd.mp3", tagged("Twin", "2"));
    StubWorkLists lists(dir.path());
    lists.setListedFiles({{"\xff.mp3", u"я.mp3"_s}});
    ScriptedDialogs dialogs;
    readMp3TagNames(lists, dialogs, CodePage::Auto, TestServices::machine());
    QCOMPARE(lists.namesText(), u"Listed - 1\n"_s);
}

// Two albums hold files of the same names with other tags: each line is its own file's,
// read in its own folder, by either tag command; {folder} is the file's own folder's name.
void TestTagNames::eachFileOfATreeIsReadInItsOwnFolder()
{
    TempDirectory dir;
    dir.write(u"Кино/1988/01.mp3"_s, tagged("Kino", "Gruppa krovi"));
    dir.write(u"Кино/1988/02.mp3"_s, tagged("Kino", "Zakroi za mnoi dver"));
    dir.write(u"Кино/1989/01.mp3"_s, tagged("Kino", "Zvezda"));
    dir.write(u"01.mp3"_s, tagged("Top", "Level"));
    StubWorkLists lists(dir.path());
    lists.setSubfolders(true);
    ScriptedDialogs dialogs;
    readMp3TagNames(lists, dialogs, CodePage::Auto, TestServices::machine());
    QCOMPARE(lists.namesText(),
             u"Top - Level\nKino - Gruppa krovi\nKino - Zakroi za mnoi dver\nKino - Zvezda\n"_s);
    // Goes over the same lists again, so the lines of the first command have to be replaced and
    // not added to.
    readPatternNames(
        lists, dialogs, u"{folder} - {title}"_s,
        tagFieldsReader(CodePage::Auto, TestServices::machine()),
        FileNameRules::forDirectory(TestServices::machine(), lists.currentDirectoryPath()));
    // For the file at the top, {folder} is the temporary directory itself, whose name is known
    // only at run time. For the others it is the last folder of the path, "1988" and not
    // "Кино/1988".
    QCOMPARE(lists.namesText(), QDir(dir.path()).dirName() +
                                    u" - Level\n1988 - Gruppa krovi\n1988 - Zakroi za mnoi dver\n"
                                    u"1989 - Zvezda\n"_s);
}

// More folders than are opened before the reads (FolderHandles::mostOpenedBeforehand):
// each is opened by the thread that reads its first file and closed after its last.
void TestTagNames::eachFileOfATreeOfManyFoldersIsReadInItsOwnFolder()
{
    TempDirectory dir;
    QString expected;
    QString expectedByFolder;
    for (int n = 0; n < 80; ++n) {
        // Two digits make the order by name the order by number, f02 before f10, so the expected
        // text can be built in the same loop.
        const QByteArray number = QByteArray::number(n).rightJustified(2, '0');
        for (const char *track : {"01", "02"})
            dir.write(u"f"_s + QString::fromLatin1(number) + u'/' + QLatin1String(track) +
                          u".mp3"_s,
                      tagged("A" + number, QByteArray("T") + track));
        // For n = 7 the folder is f07 and its lines are "A07 - T01" and "A07 - T02". As the artist
        // carries the folder's number, a track read from the wrong folder shows, although the file
        // names are the same everywhere.
        expected += u"A%1 - T01\nA%1 - T02\n"_s.arg(QString::fromLatin1(number));
        expectedByFolder += u"f%1 T01\nf%1 T02\n"_s.arg(QString::fromLatin1(number));
    }
    StubWorkLists lists(dir.path());
    lists.setSubfolders(true);
    ScriptedDialogs dialogs;
    readMp3TagNames(lists, dialogs, CodePage::Auto, TestServices::machine());
    QCOMPARE(lists.namesText(), expected);
    readPatternNames(
        lists, dialogs, u"{folder} {title}"_s,
        tagFieldsReader(CodePage::Auto, TestServices::machine()),
        FileNameRules::forDirectory(TestServices::machine(), lists.currentDirectoryPath()));
    QCOMPARE(lists.namesText(), expectedByFolder);
}

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestTagNames)
#include "tst_tagnames.moc"
