/*
 * Checks what the user is told before a batch rename starts: the preview text, the pairs refused
 * in advance, and the question that shows both. The tests work at three levels: renamePreview on
 * plain strings, refusedPairs with a RenameContext over a real temporary directory, and the whole
 * renameBatch with scripted dialogs answering for the user. Tests that need a directory make a new
 * one for each row, so no state passes between them. One test answers no, then runs the same names
 * again for real, so the forecast is held against the actual result.
 */
#include "core/base/messages.h"
#include "core/platform/posixfilesystem.h"
#include "core/rename/batchrename.h"
#include "core/rename/renamecontext.h"
#include "core/rename/renamepreflight.h"
#include "core/rename/renamepreview.h"
#include "tests/support/scripteddialogs.h"
#include "tests/support/stubworklists.h"
#include "tests/support/tempdirectory.h"
#include "tests/support/testservices.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// Builds file names counted from 1, with the number padded to two digits: "%1.mp3" and 3 give
// 01.mp3, 02.mp3, 03.mp3. The padding has to match the names spelled out in the expected preview.
QStringList numbered(const QString &pattern, int count)
{
    QStringList result;
    for (int i = 1; i <= count; ++i)
        result.append(pattern.arg(i, 2, 10, QLatin1Char('0')));
    return result;
}
// The machine's file system, but the folder is on a FAT drive.
class OnFat : public platform::PosixFileSystem {
    // Only the reported type differs, and it is the same for every path; the other operations
    // still reach the real temporary directory. A name such as "b?.mp3" is therefore refused
    // because of this answer, not because the disk under the test rejects it.
    Outcome<QByteArray> fileSystemType(const QByteArray &) const override
    {
        return QByteArray("vfat");
    }
};

// Each refused pair as "line: reason", lines counted from 0.
QStringList described(const QList<RefusedPair> &refused)
{
    QStringList result;
    for (const RefusedPair &pair : refused)
        result.append(QString::number(pair.line) + u": "_s + refusalReason(pair));
    return result;
}
} // namespace

// QtTest runs the private slots as tests, except those ending in _data: such a slot fills the
// table for the slot of the same name, which then runs once per row. Renaming one of the two
// without the other leaves the test without its rows.
class TestRenamePreview : public QObject {
    Q_OBJECT

private slots:
    void preview_data();
    void preview();
    void confirmationShowsThePreviewAndCancelChangesNothing();
    void preflightKnowsWhichPairsThePassRefuses_data();
    void preflightKnowsWhichPairsThePassRefuses();
    void preflightFollowsALongChain_data();
    void preflightFollowsALongChain();
    void confirmationNamesThePairsThatWillBeRefused();
    void questionOffersEveryPairWithItsReason_data();
    void questionOffersEveryPairWithItsReason();
};

// The expected texts are compared in full, so a change to the wording, the blank lines or the
// order of the paragraphs in the preview has to be repeated here.
void TestRenamePreview::preview_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<FileKinds>("kinds");

    const QStringList ab{u"a.mp3"_s, u"b.mp3"_s};
    QTest::newRow("every file renamed")
        << ab << QStringList{u"x.mp3"_s, u"y.mp3"_s}
        << u"Папка: /music\nНовое имя получат файлов: 2 из 2\n\na.mp3 → x.mp3\nb.mp3 → y.mp3"_s
        << FileKinds::Mp3Only;
    // Names are trimmed before they are compared: " a.mp3" with a tab after it equals a.mp3 and is
    // no rename, so only song.mp3 counts, 1 of 3. Unchanged pairs also stay out of the list below
    // the count.
    QTest::newRow("unchanged pairs are not counted, names are trimmed as the batch does")
        << QStringList{u"a.mp3"_s, u"b.mp3"_s, u"c.mp3"_s}
        << QStringList{u" a.mp3\t"_s, u"  song.mp3 "_s, u"c.mp3"_s}
        << u"Папка: /music\nНовое имя получат файлов: 1 из 3\n\nb.mp3 → song.mp3"_s
        << FileKinds::Mp3Only;
    // Once the invisible characters are gone, the second and third names equal the current ones,
    // which leaves 1 rename of 3. In the third name a space stands before the closing mark, so it
    // only becomes trailing, and is trimmed, after the mark is removed. The second literal is
    // split because "\x1b" directly followed by "b" would be read as one longer hex escape.
    QTest::newRow("names shown as they will be written, without control and direction marks")
        << QStringList{u"a.mp3"_s, u"b.mp3"_s, u"c.mp3"_s}
        << QStringList{u"song\u202e3pm.exe"_s,
                       u"\x1b"
                       u"b.mp3\x07"_s,
                       u"\u200fc.mp3 \u2069"_s}
        << u"Папка: /music\nНовое имя получат файлов: 1 из 3\n\na.mp3 → song3pm.exe\n\n"
           "Новых имён без окончания «.mp3»: 1. Такие файлы после переименования не будут "
           "видны в списке."_s
        << FileKinds::Mp3Only;
    // Of 12 pairs the first five are written out and the other 12 - 5 = 7 appear only as a number.
    QTest::newRow("five pairs, then the rest summed up")
        << numbered(u"%1.mp3"_s, 12) << numbered(u"Track %1.mp3"_s, 12)
        << u"Папка: /music\nНовое имя получат файлов: 12 из 12\n\n"
           "01.mp3 → Track 01.mp3\n02.mp3 → Track 02.mp3\n03.mp3 → Track 03.mp3\n"
           "04.mp3 → Track 04.mp3\n05.mp3 → Track 05.mp3\nи ещё 7"_s
        << FileKinds::Mp3Only;
    // The ending is what counts, not whether .mp3 occurs somewhere: z.mp3.txt is counted along
    // with x, while y.MP3 passes, which gives 2.
    QTest::newRow("names without .mp3 are counted, any letter case passes")
        << QStringList{u"a.mp3"_s, u"b.mp3"_s, u"c.mp3"_s}
        << QStringList{u"x"_s, u"y.MP3"_s, u"z.mp3.txt"_s}
        << u"Папка: /music\nНовое имя получат файлов: 3 из 3\n\n"
           "a.mp3 → x\nb.mp3 → y.MP3\nc.mp3 → z.mp3.txt\n\n"
           "Новых имён без окончания «.mp3»: 2. Такие файлы после переименования не будут "
           "видны в списке."_s
        << FileKinds::Mp3Only;
    // Here the name does end in .mp3; the leading dot alone puts it in the same count.
    QTest::newRow("a name with a leading dot leaves the list too")
        << ab << QStringList{u".x.mp3"_s, u"b.mp3"_s}
        << u"Папка: /music\nНовое имя получат файлов: 1 из 2\n\na.mp3 → .x.mp3\n\n"
           "Новых имён без окончания «.mp3»: 1. Такие файлы после переименования не будут "
           "видны в списке."_s
        << FileKinds::Mp3Only;
    QTest::newRow("nothing to rename")
        << ab << ab
        << u"Папка: /music\nВсе имена совпадают с нынешними: ни один файл не получит нового "
           "имени."_s
        << FileKinds::Mp3Only;
    // A name of blanks only is empty after trimming. It is not counted as a rename, hence 1 of 2,
    // but gets a paragraph of its own.
    QTest::newRow("a name left empty")
        << ab << QStringList{u"x.mp3"_s, u" \t"_s}
        << u"Папка: /music\nНовое имя получат файлов: 1 из 2\n\na.mp3 → x.mp3\n\n"
           "Пустых имён: 1. С ними переименование не начнётся."_s
        << FileKinds::Mp3Only;
    // With one name for two files the lines cannot be matched to files, so the preview gives both
    // counts and shows no pairs.
    QTest::newRow("counts differ") << ab << QStringList{u"x.mp3"_s}
                                   << u"Папка: /music\nИмён: 1, файлов: 2."_s << FileKinds::Mp3Only;
    // With every sound file listed, each name is held to the extension of its own file.
    QTest::newRow("every sound file: names without their file's extension are counted")
        << QStringList{u"a.FLAC"_s, u"b.ogg"_s, u"c.m4a"_s, u"d.mp3"_s}
        << QStringList{u"x.flac"_s, u"y.mp3"_s, u"z.M4A"_s, u"w"_s}
        << u"Папка: /music\nНовое имя получат файлов: 4 из 4\n\n"
           "a.FLAC → x.flac\nb.ogg → y.mp3\nc.m4a → z.M4A\nd.mp3 → w\n\n"
           "Новых имён без расширения своего файла: 2. Такие файлы после переименования "
           "могут пропасть из списка."_s
        << FileKinds::Audio;
}

// The folder is passed only as text for the heading and none is created here. The type given to
// QFETCH must be the very type its column was added with, or QtTest stops the test at run time.
void TestRenamePreview::preview()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, names);
    QFETCH(QString, expected);
    QFETCH(FileKinds, kinds);
    QCOMPARE(renamePreview(u"/music"_s, files, names, kinds), expected);
}

void TestRenamePreview::confirmationShowsThePreviewAndCancelChangesNothing()
{
    TempDirectory dir;
    dir.writeAll({u"a.mp3"_s, u"b.mp3"_s});
    StubWorkLists lists(dir.path());
    // The line break at the end does not make a third, empty name: the expected preview counts two
    // files and reports neither an empty name nor a difference in counts.
    lists.setNamesText(u"  x \nb.mp3\n"_s);
    ScriptedDialogs dialogs;
    dialogs.confirmAnswer = false;

    renameBatch(lists, dialogs, testServices());

    // Comparing the whole list of shown dialogs also proves that nothing else appeared after the
    // answer no, neither an error nor a summary.
    QCOMPARE(dialogs.shown,
             (QList<ScriptedDialogs::Shown>{
                 {ScriptedDialogs::Kind::Confirm, Messages::confirmRename(),
                  u"Папка: "_s + dir.path() +
                      u"\nНовое имя получат файлов: 1 из 2\n\na.mp3 → x\n\n"
                      "Новых имён без окончания «.mp3»: 1. Такие файлы после переименования "
                      "не будут видны в списке."_s}}));
    // The blanks around x are still there: trimming serves the preview and the batch, and is not
    // written back to the user's text.
    QCOMPARE(lists.namesText(), u"  x \nb.mp3\n"_s);
    QCOMPARE(lists.namesChangedCount, 1);
    QCOMPARE(dir.entries(), (QStringList{u"a.mp3"_s, u"b.mp3"_s}));
}

void TestRenamePreview::preflightKnowsWhichPairsThePassRefuses_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("onFat");
    QTest::addColumn<QStringList>("refused");

    // The folder holds a.mp3, b.mp3, c.mp3 (the batch), other.txt and the folder album.
    const QString plain = Messages::notAPlainFileName();
    const QString taken = Messages::nameTaken();
    QTest::newRow("separators") << QStringList{u"x/a.mp3"_s, u"x\\b.mp3"_s, u"c.mp3"_s} << false
                                << QStringList{u"0: "_s + plain, u"1: "_s + plain};
    // Only the two exact names "." and ".." are refused; .c.mp3 merely starts with a dot and is
    // allowed.
    QTest::newRow("dot names") << QStringList{u"."_s, u".."_s, u".c.mp3"_s} << false
                               << QStringList{u"0: "_s + plain, u"1: "_s + plain};
    // The limit is in encoded bytes, not characters. In UTF-8 the Cyrillic letter takes 2 bytes,
    // so 128 of them make 256 and are refused, while 251 + 4 = 255 bytes just fit.
    QTest::newRow("more than 255 bytes")
        << QStringList{QString(128, u'я'), QString(251, u'b') + u".mp3"_s, u"c.mp3"_s} << false
        << QStringList{u"0: "_s + Messages::nameTooLong(255)};
    // Three separate rules of FAT: a colon, a question mark, and a dot at the end of the name.
    QTest::newRow("FAT refuses what Linux takes")
        << QStringList{u"a: live.mp3"_s, u"b?.mp3"_s, u"c.mp3."_s} << true
        << QStringList{u"0: "_s + Messages::nameRefusedByFileSystem(),
                       u"1: "_s + Messages::nameRefusedByFileSystem(),
                       u"2: "_s + Messages::nameRefusedByFileSystem()};
    QTest::newRow("the same names off FAT")
        << QStringList{u"a: live.mp3"_s, u"b?.mp3"_s, u"c.mp3."_s} << false << QStringList{};
    // Neither other.txt nor album is in the batch, so nothing will move them away and their names
    // cannot come free.
    QTest::newRow("a file outside the batch and a folder")
        << QStringList{u"other.txt"_s, u"album"_s, u"c.mp3"_s} << false
        << QStringList{u"0: "_s + taken, u"1: "_s + taken};
    // A file whose name is taken moves on first; names that go round go through a
    // temporary name.
    QTest::newRow("a chain") << QStringList{u"b.mp3"_s, u"x.mp3"_s, u"c.mp3"_s} << false
                             << QStringList{};
    QTest::newRow("an earlier file's old name is free by then")
        << QStringList{u"x.mp3"_s, u"a.mp3"_s, u"b.mp3"_s} << false << QStringList{};
    QTest::newRow("a swap") << QStringList{u"b.mp3"_s, u"a.mp3"_s, u"c.mp3"_s} << false
                            << QStringList{};
    QTest::newRow("a rotation of three")
        << QStringList{u"b.mp3"_s, u"c.mp3"_s, u"a.mp3"_s} << false << QStringList{};
    // The third pair is unchanged, so c.mp3 never leaves its name and the first file cannot have
    // it. The second file's rename to y.mp3 is independent and is not refused.
    QTest::newRow("a file that keeps its name keeps it")
        << QStringList{u"c.mp3"_s, u"y.mp3"_s, u"c.mp3"_s} << false
        << QStringList{u"0: "_s + taken};
    // A refusal reaches back to whoever waits for the name: b.mp3 may not become x/b.mp3, so it
    // stays, and a.mp3 finds its target taken. The two pairs carry different reasons.
    QTest::newRow("a name left by a refused rename stays taken")
        << QStringList{u"b.mp3"_s, u"x/b.mp3"_s, u"c.mp3"_s} << false
        << QStringList{u"0: "_s + taken, u"1: "_s + plain};
    // The same effect over several links: other.txt blocks c.mp3, which then blocks b.mp3, which
    // blocks a.mp3.
    QTest::newRow("a chain that ends at a name taken stays where it is")
        << QStringList{u"b.mp3"_s, u"c.mp3"_s, u"other.txt"_s} << false
        << QStringList{u"0: "_s + taken, u"1: "_s + taken, u"2: "_s + taken};
    // A file is not in the way of its own new spelling, so a.mp3 may become A.mp3. The empty third
    // name yields no refused pair; the preview text reports empty names separately.
    QTest::newRow("letter case, trimming and unchanged names")
        << QStringList{u"A.mp3"_s, u"  b.mp3 "_s, u""_s} << false << QStringList{};
}

void TestRenamePreview::preflightKnowsWhichPairsThePassRefuses()
{
    QFETCH(QStringList, names);
    QFETCH(bool, onFat);
    QFETCH(QStringList, refused);
    TempDirectory dir;
    dir.writeAll({u"a.mp3"_s, u"b.mp3"_s, u"c.mp3"_s, u"other.txt"_s});
    QVERIFY(QDir(dir.path()).mkdir(u"album"_s));
    const QList<ListedFile> files{listedFileNamed(u"a.mp3"_s), listedFileNamed(u"b.mp3"_s),
                                  listedFileNamed(u"c.mp3"_s)};
    const OnFat fat;
    RenameContext context(onFat ? fat : TestServices::machine(), QFile::encodeName(dir.path()));

    QCOMPARE(described(refusedPairs(files, names, context)), refused);
    // The check in advance must only look: whatever it finds, the directory holds the same entries
    // afterwards, with no rename begun and no temporary name left.
    QCOMPARE(dir.entries(),
             (QStringList{u"a.mp3"_s, u"album"_s, u"b.mp3"_s, u"c.mp3"_s, u"other.txt"_s}));
}

void TestRenamePreview::preflightFollowsALongChain_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("lastName");
    QTest::addColumn<int>("refusedCount");
    // Each file takes the name of the next one, which moves on first, or of the one
    // before, which has given it up by then; the last one's name closes a rotation or
    // leads out of the batch.
    QTest::newRow("each takes the next one's name") << 1 << u"new.mp3"_s << 0;
    QTest::newRow("each takes the previous one's name") << -1 << u"new.mp3"_s << 0;
    QTest::newRow("all of them go round") << 1 << u"000.mp3"_s << 0;
    // A refusal at the very end, where 499.mp3 wants outside.txt, has to travel back through all
    // 500 files.
    QTest::newRow("a name outside the batch holds them all") << 1 << u"outside.txt"_s << 500;
}

// Enough names for the walk's tables to fill up and wrap around.
void TestRenamePreview::preflightFollowsALongChain()
{
    QFETCH(int, step);
    QFETCH(QString, lastName);
    QFETCH(int, refusedCount);
    constexpr int count = 500;
    TempDirectory dir;
    dir.write(u"outside.txt"_s);
    QList<ListedFile> files;
    QStringList names;
    for (int i = 0; i < count; ++i) {
        const QString name = u"%1.mp3"_s.arg(i, 3, 10, QLatin1Char('0'));
        dir.write(name);
        files.append(listedFileNamed(name));
        // The one index that falls outside 0 to 499 gets lastName: with step 1 it is file 499,
        // whose neighbour would be 500, and with step -1 it is file 0, whose neighbour would be
        // -1. The three-digit padding makes "000.mp3" in the table the real name of the first
        // file.
        const int other = i + step;
        names.append(other >= 0 && other < count ? u"%1.mp3"_s.arg(other, 3, 10, QLatin1Char('0'))
                                                 : lastName);
    }
    RenameContext context(TestServices::machine(), QFile::encodeName(dir.path()));

    const QList<RefusedPair> refused = refusedPairs(files, names, context);

    QCOMPARE(refused.size(), refusedCount);
    for (const RefusedPair &pair : refused)
        QCOMPARE(pair.reason, RefusedPair::Reason::Taken);
}

// All five pairs are listed, but the count leaves out the two refused ones: 5 - 2 = 3. The refused
// pairs then appear again with their reasons, one for the slash and one for the question mark on
// FAT.
void TestRenamePreview::confirmationNamesThePairsThatWillBeRefused()
{
    TempDirectory dir;
    dir.writeAll({u"a.mp3"_s, u"b.mp3"_s, u"c.mp3"_s, u"d.mp3"_s, u"e.mp3"_s});
    StubWorkLists lists(dir.path());
    lists.setNamesText(u"b.mp3\na.mp3\nx/c.mp3\nd?.mp3\nnew.mp3"_s);
    const OnFat fat;
    TestServices services(fat);
    ScriptedDialogs dialogs;
    dialogs.confirmAnswer = false;

    renameBatch(lists, dialogs, services);

    QCOMPARE(dialogs.shown.size(), 1);
    QCOMPARE(dialogs.shown.first().informative,
             u"Папка: "_s + dir.path() +
                 u"\nНовое имя получат файлов: 3 из 5\n\n"
                 "a.mp3 → b.mp3\nb.mp3 → a.mp3\nc.mp3 → x/c.mp3\nd.mp3 → d?.mp3\n"
                 "e.mp3 → new.mp3\n\nНе получат новое имя: 2\n"
                 "c.mp3 → x/c.mp3: Имя файла не может быть «.» или «..» и не может "
                 "содержать знаки «/», «\\» и нулевой символ\n"
                 "d.mp3 → d?.mp3: Файловая система папки не допускает в имени файла "
                 "управляющих символов, знаков < > : \" | ? * и точки или пробела в конце"_s);
    QCOMPARE(dir.entries(),
             (QStringList{u"a.mp3"_s, u"b.mp3"_s, u"c.mp3"_s, u"d.mp3"_s, u"e.mp3"_s}));

    // Going on, the pass refuses exactly those pairs, and the swap goes through.
    ScriptedDialogs goOn;
    // The first batch was cancelled and left both the names and the files as they were, so the
    // same work lists can be run again and must give the 3 of 5 that was forecast.
    renameBatch(lists, goOn, services);
    QCOMPARE(goOn.errors().size(), 2);
    QCOMPARE(goOn.shown.last().text,
             u"Переименование завершено с ошибками. Переименовано файлов: 3 из 5."_s);
    // Each entry reads "present name<-first name". A plain listing could not tell a completed swap
    // from one that never happened, since a.mp3 and b.mp3 exist either way.
    QCOMPARE(dir.traced(), (QStringList{u"a.mp3<-b.mp3"_s, u"b.mp3<-a.mp3"_s, u"c.mp3<-c.mp3"_s,
                                        u"d.mp3<-d.mp3"_s, u"new.mp3<-e.mp3"_s}));
}

void TestRenamePreview::questionOffersEveryPairWithItsReason_data()
{
    QTest::addColumn<QString>("names");
    QTest::addColumn<ScriptedDialogs::Kind>("question");
    QTest::addColumn<QStringList>("rows");
    const QString taken = u"Имя уже носит файл или папка, которые остаются на месте"_s;
    // Unchanged and empty lines are no pairs; a swap is two, renamed.
    QTest::newRow("renamed and refused pairs")
        << u"b.mp3\na.mp3\nx/c.mp3\nd.mp3\ntaken.txt"_s << ScriptedDialogs::Kind::Confirm
        << QStringList{u"1. a.mp3 → b.mp3"_s, u"2. b.mp3 → a.mp3"_s,
                       u"3. c.mp3 → x/c.mp3: Имя файла не может быть «.» или «..» и не может "
                       u"содержать знаки «/», «\\» и нулевой символ"_s,
                       u"5. e.mp3 → taken.txt: "_s + taken};
    // In the fourth line the tab and the space are trimmed, so d.mp3 asks for e.mp3, which the
    // last file keeps. With no pair left to rename there is nothing to confirm, so the dialog is a
    // refusal.
    QTest::newRow("every pair refused: the box that only closes offers them too")
        << u"taken.txt\nb.mp3\nc.mp3\n\te.mp3 \ne.mp3"_s << ScriptedDialogs::Kind::Refusal
        << QStringList{u"1. a.mp3 → taken.txt: "_s + taken, u"4. d.mp3 → e.mp3: "_s + taken};
}

void TestRenamePreview::questionOffersEveryPairWithItsReason()
{
    QFETCH(QString, names);
    QFETCH(ScriptedDialogs::Kind, question);
    QFETCH(QStringList, rows);
    TempDirectory dir;
    dir.writeAll({u"a.mp3"_s, u"b.mp3"_s, u"c.mp3"_s, u"d.mp3"_s, u"e.mp3"_s, u"taken.txt"_s});
    StubWorkLists lists(dir.path());
    lists.setNamesText(names);
    ScriptedDialogs dialogs;
    dialogs.confirmAnswer = false;

    renameBatch(lists, dialogs, testServices());

    QCOMPARE(dialogs.shown.size(), 1);
    QCOMPARE(dialogs.shown.first().kind, question);
    // Exactly one list of pairs is expected, matching the single dialog, whichever of the two
    // kinds it is.
    QCOMPARE(dialogs.pairLists, QList<QStringList>{rows});
}

// Supplies a main() that needs no display. The .moc include after it is required because the
// Q_OBJECT class is defined in a .cpp file, so its generated code has to be compiled where the
// class is visible.
QTEST_GUILESS_MAIN(TestRenamePreview)
#include "tst_renamepreview.moc"
