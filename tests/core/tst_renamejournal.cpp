/*
 * Checks the rename journal at three levels: its text form, its files in a store, and what undo
 * and recovery decide from it. The text tests start from sample() or a fixed literal, change one
 * detail, and expect parse() either to give back an equal journal or to refuse the whole text. The
 * store tests share the store of testServices(), so they clear the journals or remove the folder
 * before they build their own state there. The tests of planUndo, planKeep and IdentityCheck pass
 * pairs, sets of names and identities as plain values and touch no file. Most cases sit in tables
 * filled by the _data slots, a row holding the input and the expected answer.
 */
#include "core/base/messages.h"
#include "core/journal/journalmarks.h"
#include "core/journal/renamejournal.h"
#include "core/platform/posixfilestore.h"
#include "core/undo/identitycheck.h"
#include "core/undo/recovery.h"
#include "core/undo/undoplan.h"
#include "core/undo/undorename.h"
#include "tests/support/scripteddialogs.h"
#include "tests/support/testservices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using Mark = RenameJournal::PairOutcome;
using Kind = UndoStep::Kind;

// The test tables carry these types as columns, so Qt's meta-type system has to know them; the
// declarations stand at global scope, ahead of the first addColumn and QFETCH that use them.
Q_DECLARE_METATYPE(RenameJournal::Pair)
Q_DECLARE_METATYPE(QList<RenameJournal::Pair>)
Q_DECLARE_METATYPE(UndoStep)
Q_DECLARE_METATYPE(platform::FileIdentity)

namespace {
// Gives a running batch with a new batch id on each call. The damaged-text rows search for exact
// parts of its serialized form, such as "pairs 4", "\nD/a.mp3/" and the third pair's temporary
// name. Whoever changes a pair or the order here has to change those rows too, or their
// replacements find nothing.
RenameJournal sample()
{
    // The percent sign at the end is written as %25, and the row for a folder ending in a slash
    // finds the end of the folder line by it. The byte \xff makes the path invalid as UTF-8, so a
    // detour through QString would lose it.
    RenameJournal journal = RenameJournal::begin("/music/Альбом 1 \xff%");
    // Raw bytes that are not UTF-8, blanks, a line feed, a percent sign, a dash alone.
    // Pairs with the file's identity and, as earlier versions wrote them, without.
    journal.pairs = {{"a.mp3",
                      "01 - Intro.mp3",
                      {},
                      Mark::Done,
                      platform::FileIdentity{2049, 1835, 4096, 1766245010123456789}},
                     {"b \xe0\xe1.mp3", "line\nfeed%20.mp3", {}, Mark::Failed},
                     {"c.mp3", "C.mp3", RenameJournal::temporaryName(), Mark::Unknown,
                      platform::FileIdentity{~quint64(0), 0, 0, -1}},
                     {"-", "--", {}, Mark::Unknown}};
    return journal;
}

// Stands for a folder's listing in the undo and keep tables: the planners are told which names are
// present and do not look at the disk.
QSet<QByteArray> names(std::initializer_list<QByteArray> list)
{
    return QSet<QByteArray>(list);
}
} // namespace

// The journal and the settings go to fresh folders of this run.

// The journal's text form and files, and what undo and recovery decide for each pair.
class TestRenameJournal : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs the private slots in the order of declaration, and calls a slot ending in _data
    // first to fill the table of the slot named before the ending. A renamed test has to take its
    // _data slot along.
    void roundTripKeepsEveryByte();
    void journalTextStaysAsUsersHaveItOnDisk();
    void batchOverSeveralFoldersNamesEachPairsFolder();
    void foldersOutsideTheBatchOrDamagedAreRefused_data();
    void foldersOutsideTheBatchOrDamagedAreRefused();
    void damagedTextIsRefused_data();
    void damagedTextIsRefused();
    void marksNarrowOnlyTheirOwnBatch();
    void marksKeepWhatTheRenamesLeft_data();
    void marksKeepWhatTheRenamesLeft();
    void savedAndLoadedInTheStore();
    void unreadableJournalIsRefused_data();
    void unreadableJournalIsRefused();
    void marksInPlaceOfALinkOrPipe();
    void storeTrustsOnlyWhatIsTheUsersAlone_data();
    void storeTrustsOnlyWhatIsTheUsersAlone();
    void runningBatchHoldsItsLock();
    void largeBatchSavedInPiecesReadsBackWhole();
    void journalThatCannotBeWrittenFails();
    void undoPlan_data();
    void undoPlan();
    void sameFile_data();
    void sameFile();
    void batchKnowsItsFile_data();
    void batchKnowsItsFile();
    void inodesAreStableOffWindowsAndFuse_data();
    void inodesAreStableOffWindowsAndFuse();
    void keepPlan_data();
    void keepPlan();
};

void TestRenameJournal::roundTripKeepsEveryByte()
{
    // The state is a line of its own in the text, so the whole batch goes through the round trip
    // once for each of these states.
    for (auto state : {RenameJournal::State::Running, RenameJournal::State::Finished,
                       RenameJournal::State::Undoing, RenameJournal::State::Undone}) {
        RenameJournal journal = sample();
        journal.state = state;
        // For sample() this holds ten line feeds: six end the lines for header, batch, state,
        // folder, pair count and end, and four end the pairs. The line feed inside the second
        // pair's new name is written as %0A and adds none; written raw, it would split the pair in
        // two and raise the count to eleven.
        const QByteArray text = journal.serialize();
        // One line per pair plus the header and the end line, whatever the names hold.
        QCOMPARE(text.count('\n'), 6 + journal.pairs.size());
        // An empty optional stands for refused text, so it is checked before the value is
        // compared.
        const std::optional<RenameJournal> back = RenameJournal::parse(text);
        QVERIFY(back);
        QCOMPARE(*back, journal);
    }
    // parse() takes a temporary name only in the form the program gives it, so the maker and the
    // recognizer of these names have to agree.
    QVERIFY(RenameJournal::isTemporaryName(RenameJournal::temporaryName()));
    QVERIFY(!RenameJournal::isTemporaryName("song.mp3"));
    // The root and a name of 255 bytes are as the program writes them.
    RenameJournal edge = sample();
    // The root is the one folder path here that may end in a slash; the damaged-text table refuses
    // another path with a slash at its end.
    edge.folder = "/";
    // 255 bytes is the longest name accepted. The damaged-text table holds the other side of the
    // limit, a name of 256 bytes that is refused.
    edge.pairs.first().newName = QByteArray(255, 'n');
    // An optional without a value is unequal to any journal, so a refusal fails this comparison as
    // well.
    QCOMPARE(RenameJournal::parse(edge.serialize()), edge);
}

// The expected text is a literal and is not made by serialize(). If writer and reader changed
// together they would still agree with each other in the round trip test, but not with this text.
void TestRenameJournal::journalTextStaysAsUsersHaveItOnDisk()
{
    // Journals written by this version and by earlier ones (pairs without the file's
    // identity) are on users' disks: their text reads back as the batch it was written
    // for, and the batch is written again byte for byte the same.
    const QByteArray text = "kolvane-rename-journal 1\n"
                            "batch 0001766245010123-00000000deadbeef\n"
                            "state finished\n"
                            "folder /music/%0A100%25 \xff\n"
                            "pairs 5\n"
                            "D/a.mp3/01 - Intro.mp3//2049:1835:4096:1766245010123456789\n"
                            "F/b%0A%7F.mp3/b \xe0.mp3/\n"
                            "?/c.mp3/C.mp3/.kolvane-rename-0123456789abcdef.tmp/"
                            "18446744073709551615:0:0:-1\n"
                            "D/d.mp3/e.mp3//44:2:4096:1766245010000000000/"
                            "44:2:4096:1766245012000000000\n"
                            "D/f.mp3/g.mp3///44:3:10:1766245012000000000\n"
                            "end\n";
    // The batch is put together by hand, because begin() would choose its own batch id and the
    // text below names a fixed one.
    RenameJournal journal;
    journal.batchId = "0001766245010123-00000000deadbeef";
    journal.state = RenameJournal::State::Finished;
    journal.folder = "/music/\n100% \xff";
    // A pair's line holds outcome, old name, new name, temporary name, identity and the identity
    // after the rename, parted by slashes. An empty field in the middle keeps its slash: the first
    // pair has no temporary name, hence "//2049", and the last has neither that nor a first
    // identity, hence "///44". Empty fields at the end are left off, so the failed pair stops
    // after the slash that follows its new name. The numbers ~0 and -1 check the ends of the
    // unsigned and signed ranges.
    journal.pairs = {{"a.mp3",
                      "01 - Intro.mp3",
                      {},
                      Mark::Done,
                      platform::FileIdentity{2049, 1835, 4096, 1766245010123456789}},
                     {"b\n\x7f.mp3", "b \xe0.mp3", {}, Mark::Failed},
                     {"c.mp3", "C.mp3", ".kolvane-rename-0123456789abcdef.tmp", Mark::Unknown,
                      platform::FileIdentity{~quint64(0), 0, 0, -1}},
                     // Renamed where the driver gave the file a new time; renamed without
                     // having been found beforehand.
                     {"d.mp3",
                      "e.mp3",
                      {},
                      Mark::Done,
                      platform::FileIdentity{44, 2, 4096, 1766245010000000000},
                      platform::FileIdentity{44, 2, 4096, 1766245012000000000}},
                     {"f.mp3",
                      "g.mp3",
                      {},
                      Mark::Done,
                      std::nullopt,
                      platform::FileIdentity{44, 3, 10, 1766245012000000000}}};
    // Reading and writing are checked apart, each against something fixed: the text has to give
    // this batch, and this batch has to give the text.
    const std::optional<RenameJournal> read = RenameJournal::parse(text);
    QVERIFY(read);
    QCOMPARE(*read, journal);
    QCOMPARE(journal.serialize(), text);
}

namespace {
// A batch over a folder and two albums below it, written as the program writes it.
const QByteArray ofFolders = "kolvane-rename-journal 2\n"
                             "batch 0001766245010123-00000000deadbeef\n"
                             "state finished\n"
                             "folder /music\n"
                             "folders 3\n"
                             "in /music\n"
                             "in /music/Кино/1988 %25\n"
                             "in /music/Кино/1989\n"
                             "pairs 3\n"
                             "1/D/a.mp3/01 - Intro.mp3//2049:1835:4096:1766245010123456789\n"
                             "2/D/a.mp3/01 - Intro.mp3//2049:1836:4096:1766245010123456789\n"
                             "0/F/top.mp3/top 2.mp3/\n"
                             "end\n";
} // namespace

// Each pair knows its folder, which the journal lists once; two albums may each hold a
// pair of the same names.
void TestRenameJournal::batchOverSeveralFoldersNamesEachPairsFolder()
{
    // The second form of the text adds a list of folders after the batch's own, and a pair's line
    // starts with a number into that list, counted from 0. The line "2/D/a.mp3/..." therefore
    // belongs to the third folder, /music/Кино/1989.
    const std::optional<RenameJournal> read = RenameJournal::parse(ofFolders);
    QVERIFY(read);
    QCOMPARE(read->folder, "/music");
    // The folder names are decoded like file names: "1988 %25" in the text becomes "1988 %" here.
    QCOMPARE(read->folders,
             (QList<QByteArray>{"/music", "/music/Кино/1988 %", "/music/Кино/1989"}));
    QCOMPARE(read->pairs.size(), 3);
    // The pairs keep the order of their lines, not that of the folders: the numbers in the text
    // are 1, 2 and 0. The first two pairs have the same old and new names, so the folder alone
    // tells them apart.
    QCOMPARE(read->folderOf(read->pairs.at(0)), "/music/Кино/1988 %");
    QCOMPARE(read->folderOf(read->pairs.at(1)), "/music/Кино/1989");
    QCOMPARE(read->folderOf(read->pairs.at(2)), "/music");
    QCOMPARE(read->pairs.at(1).oldName, "a.mp3");
    QCOMPARE(read->serialize(), ofFolders);
    QCOMPARE(RenameJournal::parse(read->serialize()), read);

    // Made by the batch: the folder alone keeps the format it always had.
    RenameJournal alone = RenameJournal::begin("/music");
    alone.pairs = {{"a.mp3", "b.mp3", {}, Mark::Done}};
    // addFolder() returns what the pair has to keep so that folderOf() can find the folder again.
    // Here the folder added is the batch's own, so the text needs no list and stays in the first
    // form.
    alone.pairs[0].folder = alone.addFolder("/music");
    QVERIFY(alone.serialize().startsWith("kolvane-rename-journal 1\n"));
    RenameJournal tree = RenameJournal::begin("/music");
    tree.pairs = {{"a.mp3", "b.mp3", {}, Mark::Done}, {"c.mp3", "d.mp3", {}, Mark::Done}};
    // The album is added before the batch's own folder, so folderOf() has to give the right path
    // in either order. One pair outside the batch's own folder is enough to bring in the second
    // form for the whole journal.
    tree.pairs[0].folder = tree.addFolder("/music/Кино");
    tree.pairs[1].folder = tree.addFolder("/music");
    QCOMPARE(tree.folderOf(tree.pairs.at(0)), "/music/Кино");
    QCOMPARE(tree.folderOf(tree.pairs.at(1)), "/music");
    QVERIFY(tree.serialize().startsWith("kolvane-rename-journal 2\n"));
    QCOMPARE(RenameJournal::parse(tree.serialize()), tree);
}

void TestRenameJournal::foldersOutsideTheBatchOrDamagedAreRefused_data()
{
    QTest::addColumn<QByteArray>("text");
    const QByteArray &good = ofFolders;
    // Changes a copy of the good text in one respect, so that a refusal can be put down to that
    // change. Should the searched part no longer occur, the text stays good, parse() accepts it
    // and the row fails, so a stale pattern does not go unnoticed.
    const auto replaced = [&](const char *from, const char *to) {
        return QByteArray(good).replace(from, to);
    };
    QTest::newRow("a folder outside the batch's") << replaced("in /music/Кино/1989", "in /etc");
    // "/musical" starts with "/music" and yet lies beside it. Comparing the leading bytes is not
    // enough; the match has to end at a slash.
    QTest::newRow("a folder beside it, of a longer name")
        << replaced("in /music/Кино/1989", "in /musical");
    // The path starts with "/music/" and would pass a test of its beginning, but the system
    // resolves it to /etc.
    QTest::newRow("a folder leading out with ..")
        << replaced("in /music/Кино/1989", "in /music/../etc");
    // Decoded, this is the same path as in the row above. It shows that the folder has to be
    // judged by its decoded form, the one a rename would use.
    QTest::newRow("a folder leading out, encoded")
        << replaced("in /music/Кино/1989", "in /music/%2E%2E/etc");
    QTest::newRow("a relative folder") << replaced("in /music/Кино/1989", "in music/Кино");
    QTest::newRow("a folder with a doubled slash")
        << replaced("in /music/Кино/1989", "in /music//Кино");
    // The replacement makes the third folder equal to the second. Two numbers would then mean one
    // folder, and the list would no longer name a folder once.
    QTest::newRow("a folder twice") << replaced("in /music/Кино/1989", "in /music/Кино/1988 %25");
    // The count still says 3 while two folder lines follow, so the line with the pair count stands
    // where a folder is due.
    QTest::newRow("no folder line") << replaced("in /music/Кино/1989\n", "");
    QTest::newRow("a folder count of none") << replaced("folders 3", "folders 0");
    // With three folders listed the numbers run from 0 to 2; 3 is the first one past the end,
    // where a lookup would leave the list.
    QTest::newRow("a pair of no folder listed") << replaced("\n2/D/", "\n3/D/");
    QTest::newRow("a pair without its folder") << replaced("\n2/D/", "\nD/");
    // 02 has the value of 2 but is not how the program writes it. Were it accepted, the journal
    // would be written again as other bytes than were read.
    QTest::newRow("a folder number written otherwise") << replaced("\n2/D/", "\n02/D/");
    QTest::newRow("the first version with folders") << replaced("journal 2", "journal 1");
}

void TestRenameJournal::foldersOutsideTheBatchOrDamagedAreRefused()
{
    QFETCH(QByteArray, text);
    // One bad line costs the whole journal: parse() gives no partial batch, since an undo of
    // half-understood pairs could rename the wrong files.
    QVERIFY(!RenameJournal::parse(text));
}

void TestRenameJournal::damagedTextIsRefused_data()
{
    QTest::addColumn<QByteArray>("text");
    const RenameJournal journal = sample();
    const QByteArray good = journal.serialize();
    QTest::newRow("empty") << QByteArray();
    // Every pair is still whole here and the count is right, so the end line alone shows that the
    // text was cut.
    QTest::newRow("cut before the end line") << good.left(good.indexOf("end\n"));
    QTest::newRow("cut in a pair") << good.left(good.size() / 2);
    // The first line now promises the second form, but no folder list follows and the pairs carry
    // no folder numbers.
    QTest::newRow("another format") << QByteArray(good).replace("journal 1", "journal 2");
    QTest::newRow("unknown state") << QByteArray(good).replace("state running", "state maybe");
    QTest::newRow("pair count wrong") << QByteArray(good).replace("pairs 4", "pairs 5");
    // The extra slash puts an empty field where the new name belongs and moves the fields after it
    // one place on.
    QTest::newRow("a pair line with a field too many")
        << QByteArray(good).replace("\nD/a.mp3/", "\nD/a.mp3//");
    // Leaves 2049:1835:1766245010123456789, three well-formed numbers where an identity has four.
    QTest::newRow("an identity of three numbers")
        << QByteArray(good).replace("//2049:1835:4096:", "//2049:1835:");
    QTest::newRow("an identity that is not a number")
        << QByteArray(good).replace("//2049:1835:4096:", "//2049:x:4096:");
    QTest::newRow("unknown outcome") << QByteArray(good).replace("\nD/a.mp3", "\nX/a.mp3");
    // Names and folders the program never writes: each would lead a rename elsewhere than
    // to a file of the batch's folder, or cut its name short.
    const auto pairNames = [&](const QByteArray &names) {
        // Swaps the names of the first pair and keeps its outcome and identity, so that the names
        // are the only thing wrong in the rows that use it.
        return QByteArray(good).replace("\nD/a.mp3/01 - Intro.mp3/", "\nD/" + names + "/");
    };
    QTest::newRow("an old name ..") << pairNames("../01 - Intro.mp3");
    QTest::newRow("a new name .") << pairNames("a.mp3/.");
    // The line is split at plain slashes, so an encoded one ends up inside a field and turns into
    // a slash only on decoding. Names have to be checked after that step.
    QTest::newRow("a new name /, encoded") << pairNames("a.mp3/%2F");
    QTest::newRow("an old name holding /, encoded") << pairNames("sub%2Fa.mp3/01 - Intro.mp3");
    // System calls take names that end at the first NUL, so this name would reach them as "a",
    // another file than the one the journal shows.
    QTest::newRow("an old name holding NUL, encoded") << pairNames("a%00b.mp3/01 - Intro.mp3");
    QTest::newRow("a new name holding NUL, encoded") << pairNames("a.mp3/x%00.mp3");
    QTest::newRow("a new name of 256 bytes") << pairNames("a.mp3/" + QByteArray(256, 'n'));
    // sample() gets a new temporary name with each call, so the name is read from the journal
    // whose text is being changed.
    const QByteArray temporary = journal.pairs.at(2).temporaryName;
    QTest::newRow("a temporary name /, encoded") << QByteArray(good).replace(temporary, "%2F");
    // This keeps the usual beginning and ending of a temporary name and decodes to a path with
    // slashes between them. Recognizing the two ends is not enough; the part in the middle counts
    // too.
    QTest::newRow("a temporary name leading out of the folder, encoded")
        << QByteArray(good).replace(temporary, ".kolvane-rename-%2F..%2F..%2Fx.tmp");
    // The program's names have sixteen digits between the beginning and ".tmp"; this one has a
    // single digit.
    QTest::newRow("a temporary name of another length")
        << QByteArray(good).replace(temporary, ".kolvane-rename-0.tmp");
    // The length is right and the value would be the same number, but the program writes these
    // digits in lower case, and a name in another form is not taken for its own.
    QTest::newRow("a temporary name with upper-case digits")
        << QByteArray(good).replace(temporary, ".kolvane-rename-0123456789ABCDEF.tmp");
    QTest::newRow("a relative folder")
        << QByteArray(good).replace("folder /music/", "folder music/");
    QTest::newRow("a folder with ..")
        << QByteArray(good).replace("folder /music/", "folder /music/../");
    QTest::newRow("a folder with .")
        << QByteArray(good).replace("folder /music/", "folder /./music/");
    QTest::newRow("a folder with a doubled slash")
        << QByteArray(good).replace("folder /music/", "folder /music//");
    // The searched part is the end of the folder line, where the sample's folder closes with a
    // percent sign, together with the start of the line below it.
    QTest::newRow("a folder ending in a slash")
        << QByteArray(good).replace("%25\npairs", "%25/\npairs");
    // The first slash closes the new name and the second the empty temporary name, so the rows
    // below replace or extend exactly the identity.
    const QByteArray identity = "//2049:1835:4096:1766245010123456789";
    // Without an identity and without one after the rename, the writer stops at the slash after
    // the temporary name. An empty field at the end is thus not a form it produces.
    QTest::newRow("an empty identity with nothing after it")
        << QByteArray(good).replace(identity, "//");
    QTest::newRow("a renamed identity that is not one")
        << QByteArray(good).replace(identity, identity + "/1:2");
    // Both added identities are well formed; the line is refused because nothing may follow the
    // second.
    QTest::newRow("a field after the renamed identity")
        << QByteArray(good).replace(identity, identity + "/1:2:3:4/1:2:3:4");
}

void TestRenameJournal::damagedTextIsRefused()
{
    QFETCH(QByteArray, text);
    QVERIFY(!RenameJournal::parse(text));
}

// Marks are kept apart from the journal, in a text that starts with the batch id, followed by one
// record per pair in the order of the pairs.
void TestRenameJournal::marksNarrowOnlyTheirOwnBatch()
{
    RenameJournal journal = sample();
    // A mark is taken only by a pair whose outcome is still unknown, so the outcomes that sample()
    // sets have to be cleared first.
    for (RenameJournal::Pair &pair : journal.pairs)
        pair.outcome = Mark::Unknown;
    RenameJournal other = journal;
    // Four marks for four pairs would settle them all, but the id in front is not this batch's, so
    // none may be applied.
    other.applyMarks("0000000000000000\nDDDD");
    QCOMPARE(other, journal);

    // Marks written up to the third pair; a torn last byte is no mark.
    journal.applyMarks(journal.batchId + "\nDF");
    QCOMPARE(journal.pairs.at(0).outcome, Mark::Done);
    QCOMPARE(journal.pairs.at(1).outcome, Mark::Failed);
    QCOMPARE(journal.pairs.at(2).outcome, Mark::Unknown);
    // Two marks for four pairs leave the third and the fourth undecided, which is what a batch
    // stopped midway looks like.
    QCOMPARE(journal.countOutcome(Mark::Unknown), 2);
}

void TestRenameJournal::marksKeepWhatTheRenamesLeft_data()
{
    QTest::addColumn<QByteArray>("records");
    QTest::addColumn<QList<RenameJournal::Pair>>("pairs");
    const RenameJournal::Pair unknown{
        "a.mp3", "b.mp3", {}, Mark::Unknown, platform::FileIdentity{1, 2, 3, 4}};
    // Gives the starting pair with an outcome and, if passed, an identity after the rename, so a
    // row states just what the marks should have changed.
    const auto with = [&](Mark outcome, std::optional<platform::FileIdentity> renamed = {}) {
        RenameJournal::Pair pair = unknown;
        pair.outcome = outcome;
        pair.renamedIdentity = renamed;
        return pair;
    };
    const platform::FileIdentity later{1, 2, 3, 2000000000};
    // Read in order, D goes to the first pair, I1:2:3:2000000000; to the second together with its
    // identity, and F to the third.
    QTest::newRow("done, done with the file's new identity, failed")
        << QByteArray("DI1:2:3:2000000000;F")
        << QList{with(Mark::Done), with(Mark::Done, later), with(Mark::Failed)};
    // The cut leaves 1:2:3:20, which reads as a whole identity with a wrong time. The missing
    // semicolon is the sign that the number may go on, so the second pair stays unknown.
    QTest::newRow("an identity cut short is no mark, nor is what follows")
        << QByteArray("DI1:2:3:20") << QList{with(Mark::Done), unknown, unknown};
    // The D after the bad record is not used either: a record belongs to a pair by its position,
    // and past a broken one the position can no longer be relied on.
    QTest::newRow("an identity that is not one ends the marks")
        << QByteArray("I1:2:x:4;D") << QList{unknown, unknown, unknown};
    QTest::newRow("a byte that is no mark ends them")
        << QByteArray("D\0D") << QList{with(Mark::Done), unknown, unknown};
}

// The marks' records, as a batch cut short leaves them: read in order up to the first that
// is not whole, each taken by a pair whose outcome the journal does not know.
void TestRenameJournal::marksKeepWhatTheRenamesLeft()
{
    QFETCH(QByteArray, records);
    QFETCH(QList<RenameJournal::Pair>, pairs);
    RenameJournal journal = RenameJournal::begin("/music");
    for (qsizetype i = 0; i < pairs.size(); ++i)
        journal.pairs.append(
            {"a.mp3", "b.mp3", {}, Mark::Unknown, platform::FileIdentity{1, 2, 3, 4}});
    // Copied before the marks are applied, so that both journals meet the same records and differ
    // in the second pair's outcome alone.
    RenameJournal known = journal;
    known.pairs[1].outcome = Mark::Failed;
    journal.applyMarks(journal.batchId + '\n' + records);
    QCOMPARE(journal.pairs, pairs);
    // A pair whose outcome the journal knows keeps it, and its identity.
    known.applyMarks(known.batchId + '\n' + records);
    QCOMPARE(known.pairs.at(1).outcome, Mark::Failed);
    // In the first row the second record carries an identity. The pair already known as failed
    // takes neither the outcome nor that identity.
    QCOMPARE(known.pairs.at(1).renamedIdentity, std::nullopt);

    // As the batch writes them, in groups, read back from the store.
    testServices().clearJournals();
    RenameJournal written = RenameJournal::begin("/music");
    const platform::FileIdentity later{1, 2, 3, 2000000000};
    for (int i = 0; i < 100; ++i)
        written.pairs.append(
            {"a.mp3", "b.mp3", {}, Mark::Unknown, platform::FileIdentity{1, 2, 3, 4}});
    RenameJournal expected = written;
    {
        // The block ends before the file is read, and with it the life of marks. No call asks for
        // the last group to be written, so the hundred records have to be on disk by the time
        // marks is gone.
        JournalMarks marks;
        QVERIFY(marks.open(testServices().store(), written.batchId).ok());
        for (int i = 0; i < 100; ++i) {
            // Outcomes go round in threes: done, done with a new identity, failed. Pairs 0, 1 and
            // 2 give one of each, so records of different lengths follow each other wherever a
            // group ends.
            const Mark outcome = i % 3 == 2 ? Mark::Failed : Mark::Done;
            // A null pointer means that the rename left the file's identity as it was, and the
            // pair then has no renamedIdentity.
            marks.mark(outcome, i % 3 == 1 ? &later : nullptr);
            expected.pairs[i].outcome = outcome;
            if (i % 3 == 1)
                expected.pairs[i].renamedIdentity = later;
        }
    }
    const Outcome<QByteArray> onDisk =
        testServices().store().read(RenameJournal::marksName(written.batchId), 1 << 20);
    QVERIFY(onDisk.ok());
    written.applyMarks(onDisk.value());
    QCOMPARE(written, expected);
    testServices().clearJournals();
}

void TestRenameJournal::savedAndLoadedInTheStore()
{
    testServices().clearJournals();
    platform::FileStore &store = testServices().store();
    RenameJournal journal = sample();
    // Before the first save the batch has no state, and loading it fails with the system's ENOENT,
    // which tells a missing journal from a damaged one.
    QVERIFY(!RenameJournal::savedState(store, journal.batchId));
    QCOMPARE(RenameJournal::load(store, journal.batchId).failure().systemError, ENOENT);

    // With the outcomes unknown in the saved journal, the ones found after loading can come only
    // from the marks file.
    for (RenameJournal::Pair &pair : journal.pairs)
        pair.outcome = Mark::Unknown;
    QVERIFY(journal.save(store).ok());
    QCOMPARE(RenameJournal::savedState(store, journal.batchId), RenameJournal::State::Running);
    QFile marks(testServices().marksPath());
    QVERIFY(marks.open(QIODevice::WriteOnly));
    // F and D are the reverse of what sample() gives its first two pairs, so outcomes taken from
    // the sample by mistake would show up.
    marks.write(journal.batchId + "\nFD");
    marks.close();

    auto loaded = RenameJournal::load(store, journal.batchId);
    QVERIFY(loaded.ok());
    QCOMPARE(loaded.value().pairs.at(0).outcome, Mark::Failed);
    QCOMPARE(loaded.value().pairs.at(1).outcome, Mark::Done);
    // No temporary file is left beside the journal, and the folder is its owner's alone.
    QCOMPARE(QDir(testServices().storeFolder()).entryList(QDir::Files),
             (QStringList{QString::fromLatin1(RenameJournal::journalName(journal.batchId)),
                          QString::fromLatin1(RenameJournal::marksName(journal.batchId))}));
    // Mode 0700 as Qt reports it: the User flags repeat the Owner flags, since the user who runs
    // the test also owns the folder.
    QCOMPARE(QFileInfo(testServices().storeFolder()).permissions(),
             QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser |
                 QFile::WriteUser | QFile::ExeUser);
    QCOMPARE(journal.startedAt().toSecsSinceEpoch() / 60, QDateTime::currentSecsSinceEpoch() / 60);
}

// A journal of the history that is not one, or is no longer whole: never read as one, never
// waited on, and nothing written through it.
void TestRenameJournal::unreadableJournalIsRefused_data()
{
    QTest::addColumn<QString>("kind");
    // The name of the row is also its value, and the test below branches on it; a new kind needs a
    // branch there, or it falls into the last one, the symbolic link.
    for (const char *kind : {"cut short", "edited", "not a journal", "too large", "folder",
                             "named pipe", "symbolic link"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

void TestRenameJournal::unreadableJournalIsRefused()
{
    QFETCH(QString, kind);
    testServices().clearJournals();
    platform::FileStore &store = testServices().store();
    RenameJournal journal = sample();
    QVERIFY(journal.save(store).ok());
    const QByteArray path = store.pathOf(RenameJournal::journalName(journal.batchId));
    const QByteArray text = journal.serialize();
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(u"target"_s);
    // The good journal is saved first, so the folder exists and the name is known, and then
    // removed: mkdir, mkfifo and link all fail on a name that is taken.
    QFile::remove(QFile::decodeName(path));
    if (kind == u"cut short"_s || kind == u"edited"_s || kind == u"not a journal"_s ||
        kind == u"too large"_s) {
        QFile file(QFile::decodeName(path));
        QVERIFY(file.open(QIODevice::WriteOnly));
        if (kind == u"cut short"_s)
            file.write(text.left(text.size() - 10));
        else if (kind == u"edited"_s)
            file.write(QByteArray(text).replace("pairs 4", "pairs 3"));
        else if (kind == u"not a journal"_s)
            file.write("#!/bin/sh\n");
        else
            QVERIFY(file.resize(qint64(65) * 1024 * 1024)); // sparse: no room on the disk
    } else if (kind == u"folder"_s) {
        QVERIFY(QDir().mkdir(QFile::decodeName(path)));
    } else if (kind == u"named pipe"_s) {
        // Opening a pipe for reading normally waits until somebody opens it for writing. Nobody
        // does here, so a load that opened it that way would hang the test. Mode 0600 keeps the
        // permissions from being the reason for the refusal.
        QCOMPARE(::mkfifo(path.constData(), 0600), 0);
    } else {
        // The target holds the complete, valid text of the journal, so the refusal has to come
        // from the link itself and not from what it leads to.
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();
        QVERIFY(QFile::link(target, QFile::decodeName(path)));
    }

    const Outcome<RenameJournal> loaded = RenameJournal::load(store, journal.batchId);
    QVERIFY(!loaded.ok());
    // The user has to be able to find the file in question, so the reason names the journal's
    // path.
    QVERIFY(loaded.failure().reason.contains(RenameJournal::journalPath(store, journal.batchId)));
    // The start goes on past it, as if it were cut short, without waiting on it.
    QVERIFY(JournalMarks().open(store, journal.batchId).ok());
    // The JournalMarks opened above lived for that one statement, so the marks file is there but
    // its lock is free again when recovery starts.
    ScriptedDialogs start;
    QCOMPARE(recoverInterruptedRenames(start, testServices()), QByteArray());
    QVERIFY(!canUndoRename(store));
    if (kind == u"symbolic link"_s) {
        // Replaced by a new file, never written through the link: its target keeps its text.
        journal.state = RenameJournal::State::Finished;
        // Saving succeeds although loading was refused: the new file takes over the name, and the
        // link that stood there is gone.
        QVERIFY(journal.save(store).ok());
        QVERIFY(!QFileInfo(QFile::decodeName(path)).isSymLink());
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), text);
    }
    // Two ways of removal cover the different kinds: the first clears a folder, the second a file,
    // pipe or link. The one that does not apply leaves things as they are.
    QDir(QFile::decodeName(path)).removeRecursively();
    QFile::remove(QFile::decodeName(path));
}

// The marks file's name taken by a named pipe or a link: the batch neither waits on it nor
// writes through it.
void TestRenameJournal::marksInPlaceOfALinkOrPipe()
{
    testServices().clearJournals();
    platform::FileStore &store = testServices().store();
    // The pipe and the link are made directly in the store's folder, which clearing the journals
    // may have left missing.
    QVERIFY(store.makeFolder().ok());
    const QByteArray pipe = store.pathOf("pipe.marks");
    QCOMPARE(::mkfifo(pipe.constData(), 0600), 0);
    // Appending, locking and reading each open the file by name, so each of the three has to turn
    // the pipe down by itself. A call that waited for the other end would stop the test here.
    QVERIFY(!store.startAppending("pipe.marks").ok());
    QVERIFY(!store.lock("pipe.marks").ok());
    QVERIFY(!store.read("pipe.marks", 100).ok());

    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(u"target"_s);
    QFile file(target);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("keep me");
    file.close();
    QVERIFY(QFile::link(target, QFile::decodeName(store.pathOf("link.marks"))));
    QVERIFY(!store.startAppending("link.marks").ok());
    QVERIFY(!store.read("link.marks", 100).ok());
    // Opened again to read what is on disk now: text appended through the link would stand after
    // "keep me".
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), "keep me");
    testServices().clearJournals();
}

void TestRenameJournal::storeTrustsOnlyWhatIsTheUsersAlone_data()
{
    // One column names what is tampered with, the next gives the mode for the rows that call
    // chmod, and the last the message expected. An empty reason means that the journal has to
    // load.
    QTest::addColumn<QString>("change");
    QTest::addColumn<mode_t>("mode");    // for a chmod
    QTest::addColumn<QString>("reason"); // %1 the folder, %2 the journal, %3 its marks; none: read
    // An open folder is put right and does not cause a refusal: its mode goes back to 0700 and the
    // journal is read.
    QTest::newRow("folder open to all: closed again") << u"folder"_s << mode_t(0777) << QString();
    QTest::newRow("folder the group may enter: closed again")
        << u"folder"_s << mode_t(0750) << QString();
    // Mode 0644 lets others read but not change the journal, so its content can still be only the
    // user's and it loads.
    QTest::newRow("journal others may read") << u"journal"_s << mode_t(0644) << QString();
    // 0620 adds just the group's write bit, 0020. One other user able to change the file is enough
    // for a refusal.
    QTest::newRow("journal the group may write")
        << u"journal"_s << mode_t(0620) << u"Файл «%2» могут изменять другие пользователи."_s;
    QTest::newRow("marks others may write")
        << u"marks"_s << mode_t(0666) << u"Файл «%3» могут изменять другие пользователи."_s;
    // The mode is 0 in this row and those below because they change the owner or put a link in
    // place, and do not call chmod.
    QTest::newRow("journal of another user")
        << u"journal owner"_s << mode_t(0) << u"Файл «%2» принадлежит другому пользователю."_s;
    QTest::newRow("marks a symbolic link")
        << u"marks link"_s << mode_t(0) << u"Вместо файла «%3» — символическая ссылка."_s;
    QTest::newRow("folder of another user")
        << u"folder owner"_s << mode_t(0) << u"Папка «%1» принадлежит другому пользователю."_s;
    QTest::newRow("folder a symbolic link")
        << u"folder link"_s << mode_t(0) << u"Вместо папки «%1» — символическая ссылка."_s;
}

// The store reads, writes and lists only what the user alone can have written; a folder
// others could change is closed to them before anything in it is read.
void TestRenameJournal::storeTrustsOnlyWhatIsTheUsersAlone()
{
    QFETCH(QString, change);
    QFETCH(mode_t, mode);
    QFETCH(QString, reason);
    // Giving a file to another user takes root's rights. The three-letter check goes by the end of
    // the name and so covers both the journal's and the folder's row.
    if (change.endsWith(u" owner"_s) && ::geteuid() != 0)
        QSKIP("only root can give files to another user");
    testServices().clearJournals();
    platform::FileStore &store = testServices().store();
    RenameJournal journal = sample();
    QVERIFY(journal.save(store).ok());
    // Opening the marks creates their file, which the rows below change or replace; the lock goes
    // with the temporary object at the end of the statement.
    QVERIFY(JournalMarks().open(store, journal.batchId).ok());
    const QByteArray folder = store.pathOf({});
    const QByteArray journalFile = store.pathOf(RenameJournal::journalName(journal.batchId));
    const QByteArray marks = store.pathOf(RenameJournal::marksName(journal.batchId));
    const QByteArray aside = folder + ".aside";
    // Runs on each way out, the early return and a failed check included, so a changed folder does
    // not reach the next row. The owner comes first, then the link is swapped for the real folder,
    // and only then are the journals cleared, in the folder where they belong.
    const auto restore = qScopeGuard([&] {
        (void)!::chown(folder.constData(), ::geteuid(), ::getegid());
        if (QFileInfo(QFile::decodeName(folder)).isSymLink()) {
            QFile::remove(QFile::decodeName(folder));
            QFile::rename(QFile::decodeName(aside), QFile::decodeName(folder));
        }
        testServices().clearJournals();
    });
    if (change == u"folder"_s) {
        QCOMPARE(::chmod(folder.constData(), mode), 0);
    } else if (change == u"journal"_s) {
        QCOMPARE(::chmod(journalFile.constData(), mode), 0);
    } else if (change == u"marks"_s) {
        QCOMPARE(::chmod(marks.constData(), mode), 0);
    } else if (change == u"journal owner"_s) {
        // An arbitrary id that is not the one running the test. Root could still read the file, so
        // the refusal has to come from comparing owners and not from a failed open.
        QCOMPARE(::chown(journalFile.constData(), 4242, 4242), 0);
    } else if (change == u"folder owner"_s) {
        QCOMPARE(::chown(folder.constData(), 4242, 4242), 0);
    } else if (change == u"marks link"_s) {
        // The link leads to nothing: no file is created in this folder, and the folder itself goes
        // at the end of the block. Following the link would look like a batch without marks; the
        // store has to notice the link instead.
        QTemporaryDir elsewhere;
        QVERIFY(QFile::remove(QFile::decodeName(marks)));
        QVERIFY(QFile::link(elsewhere.filePath(u"marks"_s), QFile::decodeName(marks)));
    } else {
        // The real folder stays whole under the other name, so the journal can still be reached
        // through the link. The link at the folder's place is the whole reason for the refusal.
        QVERIFY(QFile::rename(QFile::decodeName(folder), QFile::decodeName(aside)));
        QVERIFY(QFile::link(QFile::decodeName(aside), QFile::decodeName(folder)));
    }

    const Outcome<RenameJournal> loaded = RenameJournal::load(store, journal.batchId);
    const auto shown = [](const QByteArray &path) {
        return QDir::toNativeSeparators(QFile::decodeName(path));
    };
    // A reason holds at most one of the three placeholders, filled with the path in the form shown
    // to the user.
    const QString expected = QString(reason)
                                 .replace(u"%1"_s, shown(folder))
                                 .replace(u"%2"_s, shown(journalFile))
                                 .replace(u"%3"_s, shown(marks));
    if (reason.isEmpty()) {
        QVERIFY(loaded.ok());
        // The marks file was opened but no mark was set, so the outcomes are still those that were
        // saved.
        QCOMPARE(loaded.value().pairs, journal.pairs);
        struct stat info {};
        QCOMPARE(::stat(folder.constData(), &info), 0);
        // The mask takes the permission bits together with setuid, setgid and sticky, so none of
        // these may be left over either. For 0777 and 0750 this shows the folder was closed during
        // the load.
        QCOMPARE(info.st_mode & 07777, mode_t(0700));
        return;
    }
    QVERIFY(!loaded.ok());
    QCOMPARE(loaded.failure().reason, expected);
    if (change.startsWith(u"folder"_s)) {
        // Nothing is listed, written or removed there either.
        QVERIFY(!store.list().ok());
        const Outcome<void> saved = journal.save(store);
        QVERIFY(!saved.ok());
        QCOMPARE(saved.failure().reason, expected);
        // The result of remove() is not looked at; that the file still exists shows that nothing
        // was removed in a folder the store refuses.
        store.remove(RenameJournal::journalName(journal.batchId));
        QVERIFY(QFile::exists(QFile::decodeName(journalFile)));
    }
}

// The lock of a running batch: another opening of the store, or another process, sees it
// held; the kernel lets it go when the holder dies.
void TestRenameJournal::runningBatchHoldsItsLock()
{
    testServices().clearJournals();
    platform::FileStore &store = testServices().store();
    // The journal itself is not saved: the lock is taken on the marks file, and the batch id is
    // enough to name it.
    const RenameJournal journal = sample();
    {
        JournalMarks marks;
        QVERIFY(marks.open(store, journal.batchId).ok());
        // A second store in the same process has to be kept out too. Locks that belong to a
        // process, such as the classic ones of fcntl, would let it in; the lock has to belong to
        // the opened file.
        platform::PosixFileStore second(store.pathOf({}));
        const auto held = second.lock(RenameJournal::marksName(journal.batchId));
        QVERIFY(!held.ok());
        QCOMPARE(held.failure().systemError, EWOULDBLOCK);
    }
    // Leaving the block freed the lock. The one taken here is let go at the end of the statement,
    // or the child below could not get it.
    QVERIFY(store.lock(RenameJournal::marksName(journal.batchId)).ok());

    // The child reports through the pipe once it has tried for the lock. Without that, the parent
    // could ask first and find the lock free.
    int ready[2];
    QCOMPARE(::pipe(ready), 0);
    const pid_t child = ::fork();
    // The child must not return into the test program, which would then run twice; it waits in
    // pause() until it is killed, holding the lock as a running batch would.
    if (child == 0) {
        platform::PosixFileStore own(store.pathOf({}));
        const auto held = own.lock(RenameJournal::marksName(journal.batchId));
        const char byte = held.ok() ? '1' : '0';
        (void)!::write(ready[1], &byte, 1);
        ::pause();
        ::_exit(0);
    }
    char byte = 0;
    // Waits for the child's answer. The byte '1' says that it holds the lock, '0' that it was
    // refused.
    QCOMPARE(::read(ready[0], &byte, 1), 1);
    QCOMPARE(byte, '1');
    QCOMPARE(store.lock(RenameJournal::marksName(journal.batchId)).failure().systemError,
             EWOULDBLOCK);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    // The child was killed and had no chance to unlock, and waitpid() has seen its end. The kernel
    // closed its files by then, so a batch that died does not block its journal for good.
    QVERIFY(store.lock(RenameJournal::marksName(journal.batchId)).ok());
    testServices().clearJournals();
}

// A batch many times the size of one written piece, with pairs that need encoding at the
// pieces' seams: the file holds exactly the text, and it reads back.
void TestRenameJournal::largeBatchSavedInPiecesReadsBackWhole()
{
    testServices().clearJournals();
    RenameJournal journal = sample();
    // Both names need encoding: the percent sign becomes %25 and the line feed %0A. A temporary
    // name at every seventh pair varies the length of the lines, so the seams between pieces fall
    // at different places within them.
    for (int i = 0; i < 20000; ++i) {
        const QByteArray n = QByteArray::number(i);
        // The outcome is cast from the letter that stands for it in the text: D for done, a
        // question mark for unknown.
        journal.pairs.append({"old %" + n + ".mp3", "Новое\n" + n + ".mp3",
                              i % 7 == 0 ? RenameJournal::temporaryName() : QByteArray(),
                              Mark(i % 3 == 0 ? 'D' : '?')});
    }
    QVERIFY(journal.save(testServices().store()).ok());
    QFile file(testServices().journalPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    // Makes sure the batch is large enough to mean something, more than 524288 bytes. A line with
    // a five-digit number and no temporary name takes 43 bytes, so 20000 pairs come to over
    // 800000.
    QVERIFY(saved.size() > 8 * 64 * 1024);
    // save() writes piece by piece and serialize() gives the text at once. Comparing the bytes
    // finds a piece lost or doubled, or an encoded character broken at a seam.
    QCOMPARE(saved, journal.serialize());
    const auto loaded = RenameJournal::load(testServices().store(), journal.batchId);
    QVERIFY(loaded.ok());
    QCOMPARE(loaded.value(), journal);
}

void TestRenameJournal::journalThatCannotBeWrittenFails()
{
    // The store folder's place taken by a file: no journal can be written there.
    const QString folder = testServices().storeFolder();
    // The folder may still hold the journals of the test before, so it goes with its content to
    // free the name for the file.
    QVERIFY(QDir(folder).removeRecursively());
    QFile blocker(folder);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const Outcome<void> saved = sample().save(testServices().store());
    QVERIFY(!saved.ok());
    // Something does exist under the name, but it is not a folder; ENOTDIR tells this apart from a
    // missing path or missing rights.
    QCOMPARE(saved.failure().systemError, ENOTDIR);
    QCOMPARE(saved.failure().reason,
             Messages::cannotCreateFolder(QDir::toNativeSeparators(folder)));
    // Without this the file would stay in the folder's place and the store could not be used
    // again.
    QVERIFY(QFile::remove(folder));
}

void TestRenameJournal::undoPlan_data()
{
    QTest::addColumn<RenameJournal::Pair>("pair");
    QTest::addColumn<QSet<QByteArray>>("present");
    // An UndoStep is given as kind, present name, name to reach, name to fall back on, temporary
    // name to go through, and the error of a refusal. UndoStep{} stands for nothing to do.
    QTest::addColumn<UndoStep>("step");

    const QByteArray temp = ".kolvane-rename-00000000000000aa.tmp";
    const RenameJournal::Pair done{"a.mp3", "b.mp3", {}, Mark::Done};
    const RenameJournal::Pair unknown{"a.mp3", "b.mp3", {}, Mark::Unknown};
    const RenameJournal::Pair failed{"a.mp3", "b.mp3", {}, Mark::Failed};
    const RenameJournal::Pair caseOnly{"a.mp3", "A.mp3", temp, Mark::Done};

    QTest::newRow("done: back to the old name")
        << done << names({"b.mp3"}) << UndoStep{Kind::Rename, "b.mp3", "a.mp3", {}, {}, 0};
    // The journal does not know whether the rename took place, but the old name is gone and the
    // new one is there, which it would be after a rename.
    QTest::newRow("unknown, the disk says done")
        << unknown << names({"b.mp3"}) << UndoStep{Kind::Rename, "b.mp3", "a.mp3", {}, {}, 0};
    QTest::newRow("unknown, the disk says not done") << unknown << names({"a.mp3"}) << UndoStep{};
    // With both names present, the new one may belong to a file that was there before, so nothing
    // is moved.
    QTest::newRow("unknown, both names: most likely failed")
        << unknown << names({"a.mp3", "b.mp3"}) << UndoStep{};
    // The batch did not make b.mp3, so the file of that name is somebody else's, and a free old
    // name is no reason to move it.
    QTest::newRow("failed is never taken back, even with the old name free")
        << failed << names({"b.mp3"}) << UndoStep{};
    // Going back would overwrite the file that now has the old name, so the step is refused with
    // EEXIST and names the rename that was not done.
    QTest::newRow("done, a file has taken the old name")
        << done << names({"a.mp3", "b.mp3"})
        << UndoStep{Kind::Refuse, "b.mp3", "a.mp3", {}, {}, EEXIST};
    QTest::newRow("done, the renamed file is gone")
        << done << names({"x.mp3"}) << UndoStep{Kind::Refuse, "b.mp3", "a.mp3", {}, {}, ENOENT};
    // The old name is there and the new one is not, so an undo run a second time finds nothing
    // left to do and does not report an error.
    QTest::newRow("done and already back") << done << names({"a.mp3"}) << UndoStep{};
    // Where a file system ignores letter case, a.mp3 and A.mp3 are one name and a direct rename
    // may do nothing. The step therefore goes by way of the temporary name recorded in the pair.
    QTest::newRow("letter case: through the journal's temporary name")
        << caseOnly << names({"A.mp3"}) << UndoStep{Kind::Rename, "A.mp3", "a.mp3", {}, temp, 0};
    // The file was left between the two renames. It already has the temporary name, so one direct
    // rename is enough and the step names no further one.
    QTest::newRow("letter case: left under the temporary name")
        << caseOnly << names({temp}) << UndoStep{Kind::Rename, temp, "a.mp3", {}, {}, 0};
    // Here the rule that a failed pair is left alone gives way: the file bears a name the user
    // does not know, and only the journal can tell what it was called.
    QTest::newRow("letter case failed but left under the temporary name")
        << RenameJournal::Pair{"a.mp3", "A.mp3", temp, Mark::Failed} << names({temp})
        << UndoStep{Kind::Rename, temp, "a.mp3", {}, {}, 0};
}

void TestRenameJournal::undoPlan()
{
    QFETCH(RenameJournal::Pair, pair);
    QFETCH(QSet<QByteArray>, present);
    QFETCH(UndoStep, step);
    QCOMPARE(planUndo(pair, present), step);
}

void TestRenameJournal::sameFile_data()
{
    QTest::addColumn<platform::FileIdentity>("now");
    QTest::addColumn<bool>("stableInodes");
    QTest::addColumn<bool>("same");
    // sameFile() below repeats these four numbers as the recorded identity; both places have to
    // change together.
    const platform::FileIdentity was{7, 100, 4096, 1000};
    const auto with = [&](auto change) {
        platform::FileIdentity identity = was;
        change(identity);
        return identity;
    };
    QTest::newRow("unchanged") << was << true << true;
    QTest::newRow("another inode") << with([](auto &i) { i.inode = 101; }) << true << false;
    QTest::newRow("another device") << with([](auto &i) { i.device = 8; }) << true << false;
    QTest::newRow("written over: size") << with([](auto &i) { i.size = 10; }) << true << false;
    // The size is the same here, so the time of the last change alone reveals new content.
    QTest::newRow("written over: time")
        << with([](auto &i) { i.modifiedNs = 2000; }) << true << false;
    // FAT after a remount: the driver numbers the files anew.
    QTest::newRow("FAT: another inode and device") << with([](auto &i) {
        i.inode = 5;
        i.device = 9;
    }) << false << true;
    // Ignoring inode and device does not mean accepting anything: size and time still have to
    // match.
    QTest::newRow("FAT: written over") << with([](auto &i) { i.size = 10; }) << false << false;
}

void TestRenameJournal::sameFile()
{
    QFETCH(platform::FileIdentity, now);
    QFETCH(bool, stableInodes);
    QFETCH(bool, same);
    QCOMPARE(IdentityCheck::sameFile({7, 100, 4096, 1000}, now, stableInodes), same);
}

void TestRenameJournal::batchKnowsItsFile_data()
{
    QTest::addColumn<RenameJournal::Pair>("pair");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<platform::FileIdentity>("now");
    QTest::addColumn<bool>("stableInodes");
    QTest::addColumn<bool>("batchs");
    constexpr qint64 second = 1000 * 1000 * 1000;
    // 1000 seconds in nanoseconds, that is 10^12. The test function below passes the same value as
    // the start of the batch.
    const qint64 start = 1000 * second; // the batch began then
    const QByteArray temp = ".kolvane-rename-00000000000000cc.tmp";
    // Last changed at second 10, long before the batch began at second 1000, so a time near the
    // start can be told from the file's own.
    const platform::FileIdentity found{7, 100, 4096, 10 * second};
    const RenameJournal::Pair done{"a.mp3", "b.mp3", {}, Mark::Done, found};
    const RenameJournal::Pair unknown{"a.mp3", "b.mp3", {}, Mark::Unknown, found};
    // The device stays 7; size and inode keep the recorded values unless a row names others.
    const auto at = [&](qint64 modifiedNs, qint64 size = 4096, quint64 inode = 100) {
        return platform::FileIdentity{7, inode, size, modifiedNs};
    };
    QTest::newRow("the file recorded") << done << QByteArray("b.mp3") << found << true << true;
    QTest::newRow("another inode")
        << done << QByteArray("b.mp3") << at(10 * second, 4096, 5) << true << false;
    QTest::newRow("FAT: another inode, same size and time")
        << done << QByteArray("b.mp3") << at(10 * second, 4096, 5) << false << true;
    RenameJournal::Pair renamed = done;
    renamed.renamedIdentity = at(start + 2 * second);
    // The rename gave the file a new time, 1002 seconds, and the mark recorded it. The file is
    // compared with that identity and not with the one found beforehand.
    QTest::newRow("FAT: the identity the rename left")
        << renamed << QByteArray("b.mp3") << at(start + 2 * second) << false << true;
    // A written mark without a new identity says that the rename left the time alone. Another time
    // now means that the file was changed afterwards.
    QTest::newRow("FAT: done, its mark written, another time")
        << done << QByteArray("b.mp3") << at(start + 2 * second) << false << false;
    // Without a mark nobody recorded what the rename left. A new time from the batch's run on,
    // with the size unchanged, can be the work of the rename itself, so the file is still taken
    // for the batch's.
    QTest::newRow("FAT: no mark, the time of the rename")
        << unknown << QByteArray("b.mp3") << at(start + 2 * second) << false << true;
    // The time is 998 seconds with the start at 1000. FAT keeps times in steps of two seconds, so
    // a rename just after the start may seem to come before it.
    QTest::newRow("FAT: no mark, the time rounded down to FAT's two seconds")
        << unknown << QByteArray("b.mp3") << at(start - 2 * second) << false << true;
    // 997 seconds is beyond what rounding can explain, so this row and the one above fix the limit
    // at exactly two seconds.
    QTest::newRow("FAT: no mark, older than the batch")
        << unknown << QByteArray("b.mp3") << at(start - 3 * second) << false << false;
    QTest::newRow("FAT: no mark, another size")
        << unknown << QByteArray("b.mp3") << at(start + 2 * second, 10) << false << false;
    // The same file and time are accepted above where inodes are not stable. The allowance for a
    // changed time belongs to such drivers only; here the identity has to match as recorded.
    QTest::newRow("no mark, the time of the rename, stable inodes")
        << unknown << QByteArray("b.mp3") << at(start + 2 * second) << true << false;
    // Inode, size and time all differ from the recorded ones and the answer is still yes: the
    // temporary name was made up for this batch, so the name is proof enough.
    QTest::newRow("under the batch's temporary name, whatever it is")
        << RenameJournal::Pair{"a.mp3", "A.mp3", temp, Mark::Done, found} << temp
        << at(start, 10, 5) << true << true;
    // Journals from earlier versions have pairs like this. Another file could have taken the name
    // since, so undo cannot be sure of it.
    QTest::newRow("no identity recorded: never by its name alone")
        << RenameJournal::Pair{"a.mp3", "b.mp3", {}, Mark::Done} << QByteArray("b.mp3") << at(start)
        << true << false;
}

void TestRenameJournal::batchKnowsItsFile()
{
    QFETCH(RenameJournal::Pair, pair);
    QFETCH(QByteArray, name);
    QFETCH(platform::FileIdentity, now);
    QFETCH(bool, stableInodes);
    QFETCH(bool, batchs);
    // Equal to start in the table above, whose rows are laid out around this moment.
    constexpr qint64 start = qint64(1000) * 1000 * 1000 * 1000;
    QCOMPARE(IdentityCheck::belongsToBatch(pair, name, now, stableInodes, start), batchs);
}

void TestRenameJournal::inodesAreStableOffWindowsAndFuse_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<bool>("stable");
    for (const char *type : {"ext4", "btrfs", "xfs", "tmpfs"})
        QTest::newRow(type) << QByteArray(type) << true;
    // FUSE types may carry the name of their driver after a dot, as fuse.sshfs does, so the check
    // cannot rest on a list of full names alone.
    for (const char *type :
         {"vfat", "exfat", "ntfs3", "fuseblk", "fuse.fusefat", "fuse.sshfs", "fuse", "cifs"})
        QTest::newRow(type) << QByteArray(type) << false;
}

void TestRenameJournal::inodesAreStableOffWindowsAndFuse()
{
    QFETCH(QByteArray, type);
    QFETCH(bool, stable);
    QCOMPARE(IdentityCheck::hasStableInodes(type), stable);
}

void TestRenameJournal::keepPlan_data()
{
    QTest::addColumn<RenameJournal::Pair>("pair");
    QTest::addColumn<QSet<QByteArray>>("present");
    QTest::addColumn<UndoStep>("step");
    const QByteArray temp = ".kolvane-rename-00000000000000bb.tmp";
    // The outcome is unknown, as after a batch that was cut short; where the file now stands has
    // to come from the names present.
    const RenameJournal::Pair caseOnly{"a.mp3", "A.mp3", temp, Mark::Unknown};
    QTest::newRow("a plain pair stays as it is")
        << RenameJournal::Pair{"a.mp3", "b.mp3", {}, Mark::Done} << names({"b.mp3"}) << UndoStep{};
    QTest::newRow("letter case done") << caseOnly << names({"A.mp3"}) << UndoStep{};
    // planUndo goes from the temporary name back to the old one; planKeep finishes the rename and
    // moves on to A.mp3. The old name a.mp3 is the one to fall back on, so that the file does not
    // stay under the temporary name.
    QTest::newRow("on from the temporary name to the new one, else back")
        << caseOnly << names({temp}) << UndoStep{Kind::Rename, temp, "A.mp3", "a.mp3", {}, 0};
}

void TestRenameJournal::keepPlan()
{
    QFETCH(RenameJournal::Pair, pair);
    QFETCH(QSet<QByteArray>, present);
    QFETCH(UndoStep, step);
    // Like planUndo, planKeep decides from the pair and the names alone, so the table needs no
    // files.
    QCOMPARE(planKeep(pair, present), step);
}

// Starts the tests with a QCoreApplication, so they run without a display. The class with Q_OBJECT
// is declared in this source file and not in a header, which is why the moc output has to be
// included after it.
QTEST_GUILESS_MAIN(TestRenameJournal)
#include "tst_renamejournal.moc"
