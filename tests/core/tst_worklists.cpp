/*
 * Checks the text rules behind the files and names lists: how a names text is split and counted,
 * how replacing or appending a line changes it, which commands the two counts allow, how ends are
 * trimmed and how a path is joined. Qt Test calls a slot ending in _data first and then its
 * namesake once per row, so column names and types must match the QFETCH calls. Tests that edit
 * lines build their own StubWorkLists, so no list state passes from one row to the next.
 */
#include "core/base/pathjoin.h"
#include "core/base/trim.h"
#include "core/commands/availability.h"
#include "core/commands/commandtable.h"
#include "core/listing/namelines.h"
#include "tests/support/stubworklists.h"
#include "tests/support/worklistitems.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestWorkLists : public QObject {
    Q_OBJECT

private slots:
    void lineCount_data();
    void lineCount();
    void lineEditsKeepTheCount_data();
    void lineEditsKeepTheCount();
    void appendAddsACountedLine();
    void availability_data();
    void availability();
    void trim_data();
    void trim();
    void fullPathIsAPlainJoin();
};

void TestWorkLists::lineCount_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("count");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("empty") << QString() << qsizetype(0) << QStringList();
    QTest::newRow("one line") << u"abc"_s << qsizetype(1) << QStringList{u"abc"_s};
    // A break ends a line rather than starting another, so "abc" and "abc\n" both count one.
    QTest::newRow("break after the line") << u"abc\n"_s << qsizetype(1) << QStringList{u"abc"_s};
    // The first break ends "abc" and the second ends an empty line, which makes two.
    QTest::newRow("empty line before the last")
        << u"abc\n\n"_s << qsizetype(2) << QStringList{u"abc"_s, QString()};
    QTest::newRow("lone break") << u"\n"_s << qsizetype(1) << QStringList{QString()};
    QTest::newRow("empty line inside")
        << u"abc\n\ndef"_s << qsizetype(3) << QStringList{u"abc"_s, QString(), u"def"_s};
}

void TestWorkLists::lineCount()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, count);
    QFETCH(QStringList, lines);
    QCOMPARE(countNameLines(text), count);
    const NameLines parsed = NameLines::fromText(text);
    QCOMPARE(parsed.lines, lines);
    // "abc" and "abc\n" give equal lines, so the round trip holds only if the parsed form also
    // keeps whether the last line had a break.
    QCOMPARE(parsed.toText(), text);
}

void TestWorkLists::lineEditsKeepTheCount_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("index");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("expected");
    QTest::newRow("last line, no break") << u"a\nb"_s << qsizetype(1) << u"x"_s << u"a\nx"_s;
    QTest::newRow("last line, break kept") << u"a\nb\n"_s << qsizetype(1) << u"x"_s << u"a\nx\n"_s;
    // Without an added break the result would be "a\n", which counts one line instead of two; the
    // extra break keeps the emptied line in the count.
    QTest::newRow("emptied last line stays counted")
        << u"a\nb"_s << qsizetype(1) << QString() << u"a\n\n"_s;
    QTest::newRow("counted empty line filled")
        << u"a\n\n"_s << qsizetype(1) << u"x"_s << u"a\nx\n"_s;
}

void TestWorkLists::lineEditsKeepTheCount()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, index);
    QFETCH(QString, replacement);
    QFETCH(QString, expected);
    StubWorkLists lists(QDir::tempPath());
    lists.setNamesText(text);
    // Taken before the edit, since a replacement must leave as many lines as it found.
    const qsizetype before = lists.nameCount();
    replaceNameLine(lists, index, replacement);
    QCOMPARE(lists.namesText(), expected);
    QCOMPARE(lists.nameCount(), before);
    QCOMPARE(nameLine(lists, index), replacement);
}

void TestWorkLists::appendAddsACountedLine()
{
    StubWorkLists lists(QDir::tempPath());
    appendNameLine(lists, u"X - Y"_s);
    // An empty name still gets its own break: "X - Y\n" becomes "X - Y\n\n", two lines.
    appendNameLine(lists, QString());
    QCOMPARE(lists.nameCount(), 2);
    QCOMPARE(lists.namesText(), u"X - Y\n\n"_s);
    // This text has no final break, so the append must end "abc" first or the two names would run
    // together as "abcdef".
    lists.setNamesText(u"abc"_s);
    appendNameLine(lists, u"def"_s);
    QCOMPARE(lists.namesText(), u"abc\ndef\n"_s);
    clearNames(lists);
    QCOMPARE(lists.nameCount(), 0);
}

void TestWorkLists::availability_data()
{
    QTest::addColumn<qsizetype>("files");
    QTest::addColumn<qsizetype>("names");
    QTest::addColumn<bool>("fileCommands");
    QTest::addColumn<bool>("editCommands");
    QTest::addColumn<bool>("rename");
    QTest::newRow("nothing") << qsizetype(0) << qsizetype(0) << false << false << false;
    // Edit commands depend on the names count alone, file commands on the files count alone;
    // rename needs both counts equal and above zero.
    QTest::newRow("names without files") << qsizetype(0) << qsizetype(2) << false << true << false;
    QTest::newRow("files without names") << qsizetype(3) << qsizetype(0) << true << false << false;
    QTest::newRow("fewer names") << qsizetype(3) << qsizetype(2) << true << true << false;
    QTest::newRow("more names") << qsizetype(2) << qsizetype(3) << true << true << false;
    QTest::newRow("counts equal") << qsizetype(3) << qsizetype(3) << true << true << true;
    // Six digits are enough for a grouping separator to show in the counters if one were used.
    QTest::newRow("large and equal")
        << qsizetype(100000) << qsizetype(100000) << true << true << true;
}

void TestWorkLists::availability()
{
    QFETCH(qsizetype, files);
    QFETCH(qsizetype, names);
    QFETCH(bool, fileCommands);
    QFETCH(bool, editCommands);
    QFETCH(bool, rename);
    // The leading :: is needed because the member function of the same name hides the free one
    // here.
    const Availability a = ::availability(files, names);
    // A name the table lacks counts as unavailable, so it fails in the rows that expect true.
    const auto available = [&](const char *name) {
        const NamesCommand *command = findNamesCommand(name);
        return command && isAvailable(*command, files, names);
    };
    for (const char *fileCommand : {"READMP3TAG", "READTAGS", "READFILENAME"})
        QCOMPARE(available(fileCommand), fileCommands);
    for (const char *editCommand :
         {"ADDNUMER", "ADDEXTENSIONS", "REPLACENAMES", "CASEUPPER", "CASELOWER", "CASESENTENCE",
          "CASETITLE", "TRANSLITNAMES", "STRIPNUMBERS", "SWAPPARTS"})
        QCOMPARE(available(editCommand), editCommands);
    // Holds in each row, even with no files and no names.
    QVERIFY(available("READFROMFILE"));
    QCOMPARE(a.rename, rename);
    // Plain decimal, no grouping.
    QCOMPARE(a.filesCounter, QString::number(files));
    QCOMPARE(a.namesCounter, QString::number(names));
}

void TestWorkLists::trim_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("blanks around") << u"  song.mp3 "_s << u"song.mp3"_s;
    QTest::newRow("tabs and control codes") << u"\t\x01song\x1f\r"_s << u"song"_s;
    QTest::newRow("inside untouched") << u" a  b\tc "_s << u"a  b\tc"_s;
    QTest::newRow("only blanks") << u"   \t "_s << QString();
    // QString::trimmed would strip U+00A0 as white space, so it can't stand in for trimControl.
    QTest::newRow("non-breaking space is kept") << u"\u00a0x\u00a0"_s << u"\u00a0x\u00a0"_s;
    QTest::newRow("empty") << QString() << QString();
}

void TestWorkLists::trim()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(trimControl(text), expected);
    // The byte overload must agree with the QString one. Rows have to stay within Latin-1, as
    // toLatin1 can't carry other characters over.
    QCOMPARE(trimControl(text.toLatin1()), expected.toLatin1());
}

void TestWorkLists::fullPathIsAPlainJoin()
{
    QCOMPARE(joinPath(u"/music/album"_s, u"a.mp3"_s), u"/music/album/a.mp3"_s);
    // A name that looks like an absolute path is still joined, never taken as a path.
    QCOMPARE(joinPath(u"/music/album"_s, u"/etc/x"_s), u"/music/album//etc/x"_s);
    // The root already ends in a slash, so no second one is added.
    QCOMPARE(joinPath(u"/"_s, u"a.mp3"_s), u"/a.mp3"_s);
}

QTEST_GUILESS_MAIN(TestWorkLists)
#include "tst_worklists.moc"
