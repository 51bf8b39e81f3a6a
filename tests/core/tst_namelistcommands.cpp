/*
 * Checks the commands that number the names, append extensions, fill the list from the file names
 * or load it from a text file. QtTest runs a test slot once for each row its _data partner adds. A
 * test puts names into a StubWorkLists, runs commands on it and compares the resulting text, line
 * count and number of change notices. For plain editing a second list goes through the single-line
 * operations as a reference. The text file tests pass the path through ScriptedDialogs and also
 * call the reader directly for its error number and limits.
 */
#include "core/base/kolvaneerror.h"
#include "core/base/messages.h"
#include "core/commands/availability.h"
#include "core/names/namelistcommands.h"
#include "core/names/textfile.h"
#include "tests/support/scripteddialogs.h"
#include "tests/support/stubworklists.h"
#include "tests/support/tempdirectory.h"
#include "tests/support/testservices.h"
#include "tests/support/worklistitems.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTest>

#include <cerrno>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// The commands as described line by line, through the single-line operations: the
// reference the whole-list commands must match, trailing break and count included.
void numbersLineByLine(WorkLists &lists)
{
    // asprintf's %d takes an int, hence the cast from qsizetype. %02d pads to two digits and does
    // not cut: 1 gives "01", 100 gives "100". The count runs through the whole list, so this
    // matches addNumbers only while the files lie in one folder; with subfolders addNumbers starts
    // again from 01 in each.
    for (qsizetype i = 0; i < lists.nameCount(); ++i)
        replaceNameLine(lists, i, QString::asprintf("%02d - ", int(i + 1)) + nameLine(lists, i));
}

void extensionsLineByLine(WorkLists &lists)
{
    // Appends ".mp3" whatever the files are, while addExtensions takes the paired file's own
    // extension, such as ".flac". Rows that go through this reference can therefore list MP3 files
    // or none.
    for (qsizetype i = 0; i < lists.nameCount(); ++i)
        replaceNameLine(lists, i, nameLine(lists, i) + u".mp3"_s);
}

void fileNamesLineByLine(WorkLists &lists)
{
    // Clearing comes first: otherwise the old names would stay above the file names.
    clearNames(lists);
    for (qsizetype i = 0; i < lists.fileCount(); ++i)
        appendNameLine(lists, fileItem(lists, i));
}

// Maps a command word from the test rows to its two implementations. QFAIL records the failure and
// returns from this function alone, so the calling loop still goes on to its comparison.
void run(const QString &command, WorkLists &lists, bool lineByLine)
{
    if (command == u"numbers"_s)
        lineByLine ? numbersLineByLine(lists) : addNumbers(lists);
    else if (command == u"extensions"_s)
        lineByLine ? extensionsLineByLine(lists) : addExtensions(lists);
    else if (command == u"file names"_s)
        lineByLine ? fileNamesLineByLine(lists) : readFileNames(lists);
    else
        QFAIL("unknown command");
}

QByteArray encoded(const QString &text, QStringConverter::Encoding encoding, bool bom)
{
    QStringEncoder encoder(encoding, bom ? QStringConverter::Flag::WriteBom
                                         : QStringConverter::Flag::Default);
    // encode() gives a proxy that refers to the encoder and does its work on conversion to
    // QByteArray. The conversion happens in this return, while the encoder still exists.
    return encoder.encode(text);
}

QByteArray windows1251(const QString &text)
{
    // Chosen by name because QStringConverter::Encoding has no value for this code page. The Qt
    // build in use must know the name, or the encoder is invalid and yields no bytes.
    QStringEncoder encoder("windows-1251");
    return encoder.encode(text);
}

QStringList numbered(qsizetype count)
{
    // Counts from 1 to match the numbers the commands write: numbered(2) gives "song 1" and "song
    // 2", without line breaks. A count of 0 gives an empty list.
    QStringList lines;
    for (qsizetype i = 1; i <= count; ++i)
        lines.append(u"song "_s + QString::number(i));
    return lines;
}

} // namespace

// Has no data members: each test builds its own lists, dialogs and temporary folder, so no result
// depends on the order of the slots.
class TestNameListCommands : public QObject {
    Q_OBJECT

private slots:
    void editEveryLine_data();
    void editEveryLine();
    void numbersGrowPastTwoDigits_data();
    void numbersGrowPastTwoDigits();
    void fileNamesInListOrder();
    void extensionsOfEachPairedSoundFile();
    void eachFolderOfATreeIsNumberedFromOne_data();
    void eachFolderOfATreeIsNumberedFromOne();
    void namesFromTextFile_data();
    void namesFromTextFile();
    void cancelledOpenLeavesTheNames();
    void unreadableTextFileIsAnError_data();
    void unreadableTextFileIsAnError();
    void namesFileAtTheLimitsIsRead();
};

void TestNameListCommands::editEveryLine_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("names");
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<QString>("expected");

    const QStringList none;
    const QStringList numbers{u"numbers"_s};
    const QStringList extensions{u"extensions"_s};
    QTest::newRow("numbers on three lines")
        << none << u"abc\ndef\nghi"_s << numbers << u"01 - abc\n02 - def\n03 - ghi"_s;
    // The second run sees "01 - abc" as an ordinary name and numbers it again; addNumbers does not
    // look for a number already there.
    QTest::newRow("numbers twice") << none << u"abc\ndef"_s << QStringList{numbers + numbers}
                                   << u"01 - 01 - abc\n02 - 02 - def"_s;
    // A break ends a line, so this text has three lines, the second empty. The empty piece after
    // the last break is not a line and gets no "04 - ".
    QTest::newRow("numbers: empty second line counted")
        << none << u"abc\n\ndef\n"_s << numbers << u"01 - abc\n02 - \n03 - def\n"_s;
    QTest::newRow("numbers: empty last line neither counted nor touched")
        << none << u"abc\n"_s << numbers << u"01 - abc\n"_s;
    QTest::newRow("numbers: counted empty line before the last")
        << none << u"abc\n\n"_s << numbers << u"01 - abc\n02 - \n"_s;
    QTest::newRow("numbers: a lone line break is one line")
        << none << u"\n"_s << numbers << u"01 - \n"_s;
    QTest::newRow("numbers: nothing to number") << none << QString() << numbers << QString();
    QTest::newRow("extensions on three lines")
        << none << u"abc\ndef\nghi\n"_s << extensions << u"abc.mp3\ndef.mp3\nghi.mp3\n"_s;
    QTest::newRow("extensions twice")
        << none << u"abc"_s << QStringList{extensions + extensions} << u"abc.mp3.mp3"_s;
    QTest::newRow("extensions: empty second line counted")
        << none << u"abc\n\ndef"_s << extensions << u"abc.mp3\n.mp3\ndef.mp3"_s;
    QTest::newRow("extensions: empty last line untouched")
        << none << u"abc\n"_s << extensions << u"abc.mp3\n"_s;
    // The existing extension is not recognised: the file's extension is appended in lower case, so
    // "b.MP3" becomes "b.MP3.mp3".
    QTest::newRow("extensions after file names")
        << QStringList{u"a.mp3"_s, u"b.MP3"_s} << QString()
        << QStringList{u"file names"_s, u"extensions"_s} << u"a.mp3.mp3\nb.MP3.mp3\n"_s;
    // The commands run in the order given. "old" disappears with the first, the numbers then go in
    // front of the file names and the extensions behind them.
    QTest::newRow("numbers and extensions after file names")
        << QStringList{u"Кино - Звезда.mp3"_s, u"b c.mp3"_s} << u"old"_s
        << QStringList{u"file names"_s, u"numbers"_s, u"extensions"_s}
        << u"01 - Кино - Звезда.mp3.mp3\n02 - b c.mp3.mp3\n"_s;
    QTest::newRow("file names with no files clear the list")
        << none << u"old\n"_s << QStringList{u"file names"_s} << QString();
}

void TestNameListCommands::editEveryLine()
{
    QFETCH(QStringList, files);
    QFETCH(QString, names);
    QFETCH(QStringList, commands);
    QFETCH(QString, expected);

    // Both lists start alike; one goes through the whole-list commands and the other through the
    // line-by-line versions. The files come from setFiles, so nothing has to exist in the
    // temporary folder.
    StubWorkLists lists(QDir::tempPath());
    StubWorkLists reference(QDir::tempPath());
    for (StubWorkLists *l : {&lists, &reference}) {
        l->setFiles(files);
        l->setNamesText(names);
    }
    for (const QString &command : commands) {
        // setNamesText has already raised the counter, so only the difference over this one
        // command tells how often it reported a change.
        const int changesBefore = lists.namesChangedCount;
        run(command, lists, false);
        run(command, reference, true);
        // One change for the whole list, none when there was nothing to edit.
        QVERIFY(lists.namesChangedCount - changesBefore <= 1);
        // Compared after each command, so a mismatch shows at the command that caused it and not
        // only at the end of the chain.
        QCOMPARE(lists.namesText(), reference.namesText());
    }
    // Needed beside the reference: two implementations that agree on a wrong text would pass the
    // comparison above.
    QCOMPARE(lists.namesText(), expected);
}

void TestNameListCommands::numbersGrowPastTwoDigits_data()
{
    QTest::addColumn<qsizetype>("count");
    // The value must have exactly the column's type, since QtTest compares type names at run time;
    // a plain 120 would be an int. Counts here must be at least 100, because the test reads the
    // hundredth line.
    QTest::newRow("120 lines") << qsizetype(120);
    QTest::newRow("100,000 lines") << qsizetype(100000);
}

void TestNameListCommands::numbersGrowPastTwoDigits()
{
    QFETCH(qsizetype, count);
    StubWorkLists lists(QDir::tempPath());
    lists.setNamesText(numbered(count).join(u'\n') + u'\n');
    addNumbers(lists);
    addExtensions(lists);
    const QStringList lines = lists.namesText().split(u'\n');
    // The text ends with a break, so split() gives one piece more than there are lines, and the
    // last piece is empty.
    QCOMPARE(lines.size(), count + 1);
    QCOMPARE(lines.at(0), u"01 - song 1.mp3"_s);
    // Index 8 holds the last number that needs a zero in front, index 9 the first with two digits
    // of its own, and index 99 the first that outgrows the padding.
    QCOMPARE(lines.at(8), u"09 - song 9.mp3"_s);
    QCOMPARE(lines.at(9), u"10 - song 10.mp3"_s);
    QCOMPARE(lines.at(99), u"100 - song 100.mp3"_s);
    QCOMPARE(lines.at(count - 1),
             QString::number(count) + u" - song "_s + QString::number(count) + u".mp3"_s);
    QCOMPARE(lines.last(), QString());
    QCOMPARE(lists.nameCount(), count);
}

void TestNameListCommands::fileNamesInListOrder()
{
    TempDirectory dir;
    // Five of the six are sound files, "A.MP3" among them in spite of its capitals; x.txt must
    // stay out of the list.
    dir.writeAll({u"c.mp3"_s, u"A.MP3"_s, u"b b.mp3"_s, u"Ё.mp3"_s, u"d.mp3"_s, u"x.txt"_s});
    StubWorkLists lists(dir.path());
    lists.setNamesText(u"old"_s);
    readFileNames(lists);
    // The expected order is taken from the list itself, so the test checks that names follow the
    // files without fixing how the files are sorted.
    const QStringList files = lists.files();
    QCOMPARE(files.size(), 5);
    QCOMPARE(lists.namesText(), files.join(u'\n') + u'\n');
    QCOMPARE(lists.nameCount(), lists.fileCount());
    QVERIFY(availability(lists.fileCount(), lists.nameCount()).rename);
}

void TestNameListCommands::extensionsOfEachPairedSoundFile()
{
    TempDirectory dir;
    dir.writeAll({u"a.FLAC"_s, u"b.ogg"_s, u"c.Mp3"_s, u"d.txt"_s});
    StubWorkLists lists(dir.path());
    // Set before the names are read, because it decides which files are listed: here .FLAC, .ogg
    // and .Mp3, but not d.txt.
    lists.setListedKinds(FileKinds::Audio);
    // The file names keep their own extensions.
    readFileNames(lists);
    QCOMPARE(lists.namesText(), u"a.FLAC\nb.ogg\nc.Mp3\n"_s);
    // Each line gets its file's extension in lower case; a line without a file gets none.
    lists.setNamesText(u"x\ny\n\nextra\n"_s);
    // Lines and files pair by position: x with a.FLAC, y with b.ogg, the empty line with c.Mp3.
    // The fourth line has no file and stays "extra".
    addExtensions(lists);
    QCOMPARE(lists.namesText(), u"x.flac\ny.ogg\n.mp3\nextra\n"_s);
}

void TestNameListCommands::eachFolderOfATreeIsNumberedFromOne_data()
{
    QTest::addColumn<bool>("subfolders");
    QTest::addColumn<QString>("names");
    QTest::addColumn<QString>("numbered");
    // The file names are each file's own, without its folder; each album's tracks count
    // from 01, lines below the last file in the last file's folder.
    QTest::newRow("with the subfolders")
        << true << QString()
        << u"01 - top.mp3\n01 - a.mp3\n02 - b.mp3\n01 - a.mp3\n02 - c.mp3\n03 - d.mp3\n"_s;
    QTest::newRow("more lines than files")
        << true << u"1\n2\n3\n4\n5\n6\n7\n8\n"_s
        << u"01 - 1\n01 - 2\n02 - 3\n01 - 4\n02 - 5\n03 - 6\n04 - 7\n05 - 8\n"_s;
    QTest::newRow("the folder alone, as ever") << false << QString() << u"01 - top.mp3\n"_s;
}

void TestNameListCommands::eachFolderOfATreeIsNumberedFromOne()
{
    QFETCH(bool, subfolders);
    QFETCH(QString, names);
    QFETCH(QString, numbered);
    TempDirectory dir;
    dir.writeAll({u"top.mp3"_s, u"Кино/1988/a.mp3"_s, u"Кино/1988/b.mp3"_s, u"Кино/1989/a.mp3"_s,
                  u"Кино/1989/c.mp3"_s, u"Кино/1989/d.mp3"_s});
    StubWorkLists lists(dir.path());
    // Has to precede readFileNames and addNumbers, since both work from the files listed at that
    // moment.
    lists.setSubfolders(subfolders);
    if (names.isEmpty())
        readFileNames(lists);
    else
        lists.setNamesText(names);
    // The restart follows the folders of the files, not the text of the names, so it works for
    // typed names as well.
    addNumbers(lists);
    QCOMPARE(lists.namesText(), numbered);
}

void TestNameListCommands::namesFromTextFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("names");
    QTest::addColumn<qsizetype>("count");

    const QString cyrillic = u"Кино\r\nАлиса\r\n"_s;
    const QString cyrillicNames = u"Кино\nАлиса\n"_s;
    QTest::newRow("line feeds alone") << QByteArray("a\nb\nc") << u"a\nb\nc"_s << qsizetype(3);
    QTest::newRow("CR LF, final break adds no name")
        << QByteArray("a\r\nb\r\n") << u"a\nb\n"_s << qsizetype(2);
    QTest::newRow("carriage returns alone")
        << QByteArray("a\rb\rc\r") << u"a\nb\nc\n"_s << qsizetype(3);
    // CR LF counts as one break, but LF CR as two. The text therefore falls into "a", "", "b", ""
    // and "c", five names.
    QTest::newRow("mixed breaks, blank lines kept")
        << QByteArray("a\r\n\r\nb\n\rc") << u"a\n\nb\n\nc"_s << qsizetype(5);
    QTest::newRow("no final line break") << QByteArray("a\r\nb") << u"a\nb"_s << qsizetype(2);
    QTest::newRow("blank last line before the final break")
        << QByteArray("a\r\n\r\n") << u"a\n\n"_s << qsizetype(2);
    QTest::newRow("only a line break") << QByteArray("\r\n") << u"\n"_s << qsizetype(1);
    // An empty file is valid input: it empties the list and raises no error.
    QTest::newRow("empty file") << QByteArray("") << QString() << qsizetype(0);
    QTest::newRow("UTF-8 with BOM")
        << encoded(cyrillic, QStringConverter::Utf8, true) << cyrillicNames << qsizetype(2);
    QTest::newRow("UTF-8 without BOM")
        << encoded(cyrillic, QStringConverter::Utf8, false) << cyrillicNames << qsizetype(2);
    QTest::newRow("UTF-16 LE with BOM")
        << encoded(cyrillic, QStringConverter::Utf16LE, true) << cyrillicNames << qsizetype(2);
    QTest::newRow("UTF-16 BE with BOM")
        << encoded(cyrillic, QStringConverter::Utf16BE, true) << cyrillicNames << qsizetype(2);
    // These bytes have no byte order mark and are not valid UTF-8: "К" is CA, and the E8 after it
    // cannot continue a UTF-8 sequence. The reader has to fall back to Windows-1251.
    QTest::newRow("Windows-1251") << windows1251(u"Кино\r\nЁлка и ёж"_s) << u"Кино\nЁлка и ёж"_s
                                  << qsizetype(2);
}

void TestNameListCommands::namesFromTextFile()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, names);
    QFETCH(qsizetype, count);
    TempDirectory dir;
    dir.write(u"names.txt"_s, content);
    StubWorkLists lists(dir.path());
    lists.setNamesText(u"old\nnames"_s);
    ScriptedDialogs dialogs;
    dialogs.nextTextFile = dir.filePath(u"names.txt"_s);

    readNamesFromFile(lists, dialogs, TestServices::machine());

    // The extra parentheses keep the preprocessor from taking the commas inside the braces as
    // separators of macro arguments.
    QCOMPARE(dialogs.lastFilter, (FileFilter{u"Текстовый файл *.txt"_s, {u"*.txt"_s}}));
    QCOMPARE(lists.namesText(), names);
    QCOMPARE(lists.nameCount(), count);
    // One change comes from setNamesText above and one from the command, however many lines were
    // read.
    QCOMPARE(lists.namesChangedCount, 2);
    QVERIFY(dialogs.shown.isEmpty());
}

void TestNameListCommands::cancelledOpenLeavesTheNames()
{
    StubWorkLists lists(QDir::tempPath());
    lists.setNamesText(u"abc\n"_s);
    // nextTextFile is left unset, which stands for a dialog closed without a choice.
    ScriptedDialogs dialogs;
    readNamesFromFile(lists, dialogs, TestServices::machine());
    QCOMPARE(lists.namesText(), u"abc\n"_s);
    QCOMPARE(lists.namesChangedCount, 1);
    // The filter shows that the dialog was really asked; without this check a command that did
    // nothing at all would pass too.
    QVERIFY(!dialogs.lastFilter.patterns.isEmpty());
}

void TestNameListCommands::unreadableTextFileIsAnError_data()
{
    // What the file is made of: "missing", "directory", "fifo", a device path, "sparse"
    // (one byte over the size limit, without writing it), or "bytes" with its content.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("error"); // the system's error number, 0 for the program's rules
    QTest::addColumn<QString>("reason");

    using Messages::SpecialFile;
    // Root reads any file whatever its permissions: a missing file fails for everyone.
    QTest::newRow("missing file") << u"missing"_s << QByteArray() << ENOENT
                                  << Failure::fromErrno(ENOENT).reason;
    QTest::newRow("directory") << u"directory"_s << QByteArray() << EISDIR
                               << Messages::notARegularFile(SpecialFile::Directory);
    // A named pipe nobody writes to would block a plain open for ever.
    QTest::newRow("named pipe") << u"fifo"_s << QByteArray() << 0
                                << Messages::notARegularFile(SpecialFile::Pipe);
    QTest::newRow("empty device") << u"/dev/null"_s << QByteArray() << 0
                                  << Messages::notARegularFile(SpecialFile::Device);
    QTest::newRow("endless device")
        << u"/dev/zero"_s << QByteArray() << 0 << Messages::notARegularFile(SpecialFile::Device);
    QTest::newRow("one byte over 32 MB")
        << u"sparse"_s << QByteArray() << EFBIG << Messages::fileTooLarge(32 * 1024 * 1024);
    // The length is given because the constructor would otherwise stop at the NUL and store only
    // "one\ntw".
    QTest::newRow("NUL byte") << u"bytes"_s << QByteArray("one\ntw\0o\n", 9) << 0
                              << Messages::textHasNul();
    // The literal is split because "\xfea" would be read as one hexadecimal escape. The six bytes
    // are the little-endian mark, "a" and a NUL character of two zero bytes.
    QTest::newRow("NUL character in UTF-16") << u"bytes"_s
                                             << QByteArray("\xff\xfe"
                                                           "a\0\0\0",
                                                           6)
                                             << 0 << Messages::textHasNul();
    QTest::newRow("line of 4,097 characters")
        << u"bytes"_s << "short\n" + QByteArray(4097, 'x') + "\nshort\n"
        << 0 << Messages::lineTooLong(2, 4096);
    // The message counts lines from 1 and a lone CR ends one, so the long line is the third.
    QTest::newRow("line of 4,097 characters, CR breaks")
        << u"bytes"_s << "a\rb\r" + QByteArray(4097, 'x') << 0 << Messages::lineTooLong(3, 4096);
}

void TestNameListCommands::unreadableTextFileIsAnError()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, content);
    QFETCH(int, error);
    QFETCH(QString, reason);
    TempDirectory dir;
    QString path = dir.filePath(u"names.txt"_s);
    if (kind == u"directory"_s) {
        QVERIFY(QDir().mkdir(path));
    } else if (kind == u"fifo"_s) {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind.startsWith(u'/')) {
        // The kind itself is the path of the device, and nothing is created in the temporary
        // folder. For "missing" no branch applies, and the path stays without a file.
        path = kind;
    } else if (kind == u"sparse"_s) {
        // The file object lives only in this branch, so the file is closed before the command
        // opens it by name.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(namesFileMaxBytes + 1));
    } else if (kind == u"bytes"_s) {
        dir.write(u"names.txt"_s, content);
    }
    StubWorkLists lists(dir.path());
    lists.setNamesText(u"abc\ndef"_s);
    ScriptedDialogs dialogs;
    dialogs.nextTextFile = path;

    QString message;
    // If nothing is thrown, message stays empty and the comparison below fails, so a missing error
    // cannot pass unnoticed.
    try {
        readNamesFromFile(lists, dialogs, TestServices::machine());
    } catch (const KolvaneError &e) {
        message = e.message();
    }
    // The standard error box names the file and the rule it broke.
    QCOMPARE(message, u"Не могу прочитать файл \"%1\":\n%2"_s.arg(path, reason));
    QCOMPARE(lists.namesText(), u"abc\ndef"_s);
    // The single change is the setNamesText above: a failed read must leave the list alone and
    // send no notice.
    QCOMPARE(lists.namesChangedCount, 1);
    // The reader keeps the system's error number for callers that tell failures apart.
    const Outcome<QString> read = readNamesTextFile(TestServices::machine(), path);
    QVERIFY(!read);
    QCOMPARE(read.failure().systemError, error);
}

void TestNameListCommands::namesFileAtTheLimitsIsRead()
{
    TempDirectory dir;
    // The longest line allowed, in a file of exactly 32 MB.
    QByteArray big = QByteArray(namesFileMaxLineLength, 'x') + '\n';
    // A line with its break is 4,097 bytes, which fits 8,190 times into 33,554,432 and leaves 2
    // bytes. The remainder is always shorter than one such unit, so the line of "y" below stays
    // within the line limit as well.
    big = big.repeated(namesFileMaxBytes / big.size());
    big += QByteArray(namesFileMaxBytes - big.size(), 'y');
    QCOMPARE(big.size(), namesFileMaxBytes);
    dir.write(u"big.txt"_s, big);
    const Outcome<QString> read =
        readNamesTextFile(TestServices::machine(), dir.filePath(u"big.txt"_s));
    QVERIFY(read);
    // ASCII gives one character for each byte and the breaks are already LF, so nothing may be
    // lost or added.
    QCOMPARE(read.value().size(), namesFileMaxBytes);

    // Characters, not bytes: 4,096 Cyrillic letters are 8,192 bytes of UTF-8.
    const QString cyrillic(namesFileMaxLineLength, u'ж');
    dir.write(u"cyrillic.txt"_s, cyrillic.toUtf8());
    const Outcome<QString> cyrillicRead =
        readNamesTextFile(TestServices::machine(), dir.filePath(u"cyrillic.txt"_s));
    QVERIFY(cyrillicRead);
    QCOMPARE(cyrillicRead.value(), cyrillic);
}

// Supplies a main() with a QCoreApplication but no GUI. The moc file is included because the
// Q_OBJECT class is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(TestNameListCommands)
#include "tst_namelistcommands.moc"
