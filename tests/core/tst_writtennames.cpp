#include "core/base/messages.h"
#include "core/names/namelistcommands.h"
#include "core/names/patternnames.h"
#include "core/names/writtenname.h"
#include "core/rename/batchrename.h"
#include "core/tags/tagnames.h"
#include "core/tags/tagreader.h"
#include "tests/support/scripteddialogs.h"
#include "tests/support/stubworklists.h"
#include "tests/support/tagfixtures.h"
#include "tests/support/tempdirectory.h"
#include "tests/support/testservices.h"

#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The names on disk after a batch, as UTF-8.
QStringList namesOnDisk(const TempDirectory &dir)
{
    QStringList names;
    for (const QByteArray &name : dir.rawContents().keys())
        names.append(QString::fromUtf8(name));
    return names;
}

} // namespace

// Names that hold escape sequences, bells, direction overrides or line breaks, from the
// places names come from, reach the disk without them.
class TestWrittenNames : public QObject {
    Q_OBJECT

private slots:
    void namesFileKeepsTheMarksTheRenameLeavesOut();
    void tagNamesReachTheDiskWithoutMarks_data();
    void tagNamesReachTheDiskWithoutMarks();
    void invisibleFormatCharactersLeaveNewNames_data();
    void invisibleFormatCharactersLeaveNewNames();
    void fittedUtf8IsTheUtf8InItsOwnSize_data();
    void fittedUtf8IsTheUtf8InItsOwnSize();
};

void TestWrittenNames::namesFileKeepsTheMarksTheRenameLeavesOut()
{
    TempDirectory dir;
    dir.writeAll({u"a.mp3"_s, u"b.mp3"_s, u"c.mp3"_s});
    TempDirectory texts;
    texts.write(u"names.txt"_s, "song\xe2\x80\xae"
                                "3pm.exe\r\n\x1b[2Jclear\x07.mp3\r\n\xe2\x81\xa7one.mp3\r\n");
    StubWorkLists lists(dir.path());
    ScriptedDialogs dialogs;
    dialogs.nextTextFile = texts.filePath(u"names.txt"_s);

    readNamesFromFile(lists, dialogs, TestServices::machine());
    // The editor holds the file as it is, so the user sees what it brought.
    QCOMPARE(lists.namesText(), u"song\u202e3pm.exe\n\x1b[2Jclear\x07.mp3\n\u2067one.mp3\n"_s);
    renameBatch(lists, dialogs, testServices());

    QCOMPARE(dialogs.texts(), (QStringList{Messages::confirmRename(), Messages::renameDone()}));
    QVERIFY(dialogs.shown.first().informative.contains(u"a.mp3 → song3pm.exe"_s));
    // The ".exe" has left the listing, and its line with it.
    QCOMPARE(lists.namesText(), u"[2Jclear.mp3\none.mp3\n"_s);
    QCOMPARE(namesOnDisk(dir), (QStringList{u"[2Jclear.mp3"_s, u"one.mp3"_s, u"song3pm.exe"_s}));
}

void TestWrittenNames::tagNamesReachTheDiskWithoutMarks_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("pattern"); // the pattern command through TagLib, else READMP3TAG

    QTest::newRow("ID3v1") << TagFixtures::audio(1024) +
                                  TagFixtures::id3v1("T\x07\nX\xe2\x80\xae", "A\x1b[0mB")
                           << false;
    QTest::newRow("ID3v2 through the pattern")
        << TagFixtures::id3v2(4, {{"TPE1", u"A\x1b[0mB"_s}, {"TIT2", u"T\x07\nX\u202e"_s}}) +
               TagFixtures::audio(1024)
        << true;
}

void TestWrittenNames::tagNamesReachTheDiskWithoutMarks()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, pattern);
    TempDirectory dir;
    dir.write(u"a.mp3"_s, file);
    StubWorkLists lists(dir.path());
    ScriptedDialogs dialogs;

    if (pattern)
        readPatternNames(
            lists, dialogs, u"{artist} - {title}"_s,
            tagFieldsReader(CodePage::Auto, TestServices::machine()),
            FileNameRules::forDirectory(TestServices::machine(), lists.currentDirectoryPath()));
    else
        readMp3TagNames(lists, dialogs, CodePage::Auto, TestServices::machine());
    // The line break inside the title leaves the name on its line.
    QCOMPARE(lists.nameCount(), 1);
    addExtensions(lists);
    renameBatch(lists, dialogs, testServices());

    QCOMPARE(dialogs.texts(), (QStringList{Messages::confirmRename(), Messages::renameDone()}));
    QCOMPARE(namesOnDisk(dir), QStringList{u"A[0mB - T X.mp3"_s});
}

void TestWrittenNames::invisibleFormatCharactersLeaveNewNames_data()
{
    QTest::addColumn<char16_t>("c");
    QTest::addColumn<bool>("leftOut");
    // Each range by its ends, and the visible characters just beside them.
    const QList<std::pair<char16_t, const char *>> leftOut{
        {0x061c, "Arabic letter mark"},
        {0x180e, "Mongolian vowel separator"},
        {0x200b, "zero-width space"},
        {0x200d, "zero-width joiner"},
        {0x200f, "right-to-left mark"},
        {0x202a, "left-to-right embedding"},
        {0x202e, "right-to-left override"},
        {0x2060, "word joiner"},
        {0x2064, "invisible plus"},
        {0x2069, "pop directional isolate"},
        {0xfeff, "zero-width no-break space"},
    };
    for (const auto &[c, name] : leftOut)
        QTest::addRow("%s", name) << c << true;
    const QList<std::pair<char16_t, const char *>> kept{
        {0x061b, "Arabic semicolon"},
        {0x180d, "Mongolian free variation selector three"},
        {0x200a, "hair space"},
        {0x2010, "hyphen"},
        {0x202f, "narrow no-break space"},
        {0x2070, "superscript zero"},
        {0xfefe, "Arabic ligature"},
        {0x0451, "Cyrillic yo"},
    };
    for (const auto &[c, name] : kept)
        QTest::addRow("%s stays", name) << c << false;
}

// Such a character shows as nothing, yet makes a name differ from the one it reads as, or
// turns the text after it around.
void TestWrittenNames::invisibleFormatCharactersLeaveNewNames()
{
    QFETCH(char16_t, c);
    QFETCH(bool, leftOut);
    const QString line = u"a"_s + QChar(c) + u"b.mp3"_s;
    QCOMPARE(writtenName(line), leftOut ? u"ab.mp3"_s : line);
    QCOMPARE(writtenName(QChar(c) + u"x.mp3"_s + QChar(c)),
             leftOut ? u"x.mp3"_s : QChar(c) + u"x.mp3"_s + QChar(c));
}

void TestWrittenNames::fittedUtf8IsTheUtf8InItsOwnSize_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("Latin") << u"01 - Artist - Title.mp3"_s;
    QTest::newRow("Cyrillic") << u"01 - Кино - Группа крови.mp3"_s;
    QTest::newRow("outside the BMP") << u"\U0001F3B5 music.mp3"_s;
    QTest::newRow("a lone surrogate") << (u"a"_s + QChar(0xD800) + u"b.mp3"_s);
    QTest::newRow("empty") << QString();
}

// Every new name of a batch is held until its end: the bytes must be those the file
// system would get from toUtf8, without its room for three bytes a character.
void TestWrittenNames::fittedUtf8IsTheUtf8InItsOwnSize()
{
    QFETCH(QString, name);
    const QByteArray bytes = fittedUtf8(name);
    QCOMPARE(bytes, name.toUtf8());
    QCOMPARE(bytes.capacity(), bytes.size());
}

QTEST_GUILESS_MAIN(TestWrittenNames)
#include "tst_writtennames.moc"
