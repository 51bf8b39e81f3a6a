#include "core/base/messages.h"
#include "core/journal/renamejournal.h"
#include "core/undo/undoplan.h"
#include "tests/support/testservices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <cerrno>

using namespace Qt::StringLiterals;
using Mark = RenameJournal::PairOutcome;
using Kind = UndoStep::Kind;

Q_DECLARE_METATYPE(RenameJournal::Pair)
Q_DECLARE_METATYPE(UndoStep)

namespace {
RenameJournal sample()
{
    RenameJournal journal = RenameJournal::begin("/music/Альбом 1 \xff%");
    // Raw bytes that are not UTF-8, blanks, a line feed, a percent sign, a dash alone.
    journal.pairs = {{"a.mp3", "01 - Intro.mp3", {}, Mark::Done},
                     {"b \xe0\xe1.mp3", "line\nfeed%20.mp3", {}, Mark::Failed},
                     {"c.mp3", "C.mp3", RenameJournal::temporaryName(), Mark::Unknown},
                     {"-", "--", {}, Mark::Unknown}};
    return journal;
}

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
    void roundTripKeepsEveryByte();
    void damagedTextIsRefused_data();
    void damagedTextIsRefused();
    void marksNarrowOnlyTheirOwnBatch();
    void savedAndLoadedInTheStore();
    void largeBatchSavedInPiecesReadsBackWhole();
    void journalThatCannotBeWrittenFails();
    void undoPlan_data();
    void undoPlan();
    void keepPlan_data();
    void keepPlan();
};

void TestRenameJournal::roundTripKeepsEveryByte()
{
    for (auto state : {RenameJournal::State::Running, RenameJournal::State::Finished,
                       RenameJournal::State::Undoing, RenameJournal::State::Undone}) {
        RenameJournal journal = sample();
        journal.state = state;
        const QByteArray text = journal.serialize();
        // One line per pair plus the header and the end line, whatever the names hold.
        QCOMPARE(text.count('\n'), 6 + journal.pairs.size());
        const std::optional<RenameJournal> back = RenameJournal::parse(text);
        QVERIFY(back);
        QCOMPARE(*back, journal);
    }
    QVERIFY(RenameJournal::isTemporaryName(RenameJournal::temporaryName()));
    QVERIFY(!RenameJournal::isTemporaryName("song.mp3"));
}

void TestRenameJournal::damagedTextIsRefused_data()
{
    QTest::addColumn<QByteArray>("text");
    const QByteArray good = sample().serialize();
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("cut before the end line") << good.left(good.indexOf("end\n"));
    QTest::newRow("cut in a pair") << good.left(good.size() / 2);
    QTest::newRow("another format") << QByteArray(good).replace("journal 1", "journal 2");
    QTest::newRow("unknown state") << QByteArray(good).replace("state running", "state maybe");
    QTest::newRow("pair count wrong") << QByteArray(good).replace("pairs 4", "pairs 5");
    QTest::newRow("a pair line with a field too many")
        << QByteArray(good).replace("\nD/a.mp3/", "\nD/a.mp3//");
    QTest::newRow("unknown outcome") << QByteArray(good).replace("\nD/a.mp3", "\nX/a.mp3");
}

void TestRenameJournal::damagedTextIsRefused()
{
    QFETCH(QByteArray, text);
    QVERIFY(!RenameJournal::parse(text));
}

void TestRenameJournal::marksNarrowOnlyTheirOwnBatch()
{
    RenameJournal journal = sample();
    for (RenameJournal::Pair &pair : journal.pairs)
        pair.outcome = Mark::Unknown;
    RenameJournal other = journal;
    other.applyMarks("0000000000000000\nDDDD");
    QCOMPARE(other, journal);

    // Marks written up to the third pair; a torn last byte is no mark.
    journal.applyMarks(journal.batchId + "\nDF");
    QCOMPARE(journal.pairs.at(0).outcome, Mark::Done);
    QCOMPARE(journal.pairs.at(1).outcome, Mark::Failed);
    QCOMPARE(journal.pairs.at(2).outcome, Mark::Unknown);
    QCOMPARE(journal.countOutcome(Mark::Unknown), 2);
}

void TestRenameJournal::savedAndLoadedInTheStore()
{
    QFile::remove(testServices().journalPath());
    QVERIFY(!RenameJournal::savedState(testServices().store()));
    QVERIFY(RenameJournal::load(testServices().store()).ok() &&
            !RenameJournal::load(testServices().store()).value());

    RenameJournal journal = sample();
    for (RenameJournal::Pair &pair : journal.pairs)
        pair.outcome = Mark::Unknown;
    QVERIFY(journal.save(testServices().store()).ok());
    QCOMPARE(RenameJournal::savedState(testServices().store()), RenameJournal::State::Running);
    QFile marks(testServices().marksPath());
    QVERIFY(marks.open(QIODevice::WriteOnly));
    marks.write(journal.batchId + "\nFD");
    marks.close();

    auto loaded = RenameJournal::load(testServices().store());
    QVERIFY(loaded.ok() && loaded.value());
    QCOMPARE(loaded.value()->pairs.at(0).outcome, Mark::Failed);
    QCOMPARE(loaded.value()->pairs.at(1).outcome, Mark::Done);
    // No temporary file is left beside the journal.
    QCOMPARE(QDir(QFileInfo(testServices().journalPath()).path()).entryList(QDir::Files),
             (QStringList{u"rename.journal"_s, u"rename.marks"_s}));

    RenameJournal::dropMarks(testServices().store());
    QFile damaged(testServices().journalPath());
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write("kolvane-rename-journal 1\nbatch x\n");
    damaged.close();
    QVERIFY(!RenameJournal::load(testServices().store()).ok());
}

// A batch whose text is many times the size of one written piece, with pairs that need
// encoding at the pieces' seams: the file holds exactly the text, and it reads back.
void TestRenameJournal::largeBatchSavedInPiecesReadsBackWhole()
{
    RenameJournal journal = sample();
    for (int i = 0; i < 20000; ++i) {
        const QByteArray n = QByteArray::number(i);
        journal.pairs.append({"old %" + n + ".mp3", "Новое\n" + n + ".mp3",
                              i % 7 == 0 ? RenameJournal::temporaryName() : QByteArray(),
                              Mark(i % 3 == 0 ? 'D' : '?')});
    }
    QVERIFY(journal.save(testServices().store()).ok());
    QFile file(testServices().journalPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    QVERIFY(saved.size() > 8 * 64 * 1024);
    QCOMPARE(saved, journal.serialize());
    RenameJournal::dropMarks(testServices().store());
    const auto loaded = RenameJournal::load(testServices().store());
    QVERIFY(loaded.ok() && loaded.value());
    QCOMPARE(*loaded.value(), journal);
}

void TestRenameJournal::journalThatCannotBeWrittenFails()
{
    // The data folder's place taken by a file: no journal can be written there.
    const QString folder = QFileInfo(testServices().journalPath()).path();
    QVERIFY(QDir(folder).removeRecursively());
    QFile blocker(folder);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const Outcome<void> saved = sample().save(testServices().store());
    QVERIFY(!saved.ok());
    QCOMPARE(saved.failure().systemError, ENOTDIR);
    QCOMPARE(saved.failure().reason,
             Messages::cannotCreateFolder(QDir::toNativeSeparators(folder)));
    QVERIFY(QFile::remove(folder));
}

void TestRenameJournal::undoPlan_data()
{
    QTest::addColumn<RenameJournal::Pair>("pair");
    QTest::addColumn<QSet<QByteArray>>("present");
    QTest::addColumn<UndoStep>("step");

    const QByteArray temp = ".kolvane-rename-00000000000000aa.tmp";
    const RenameJournal::Pair done{"a.mp3", "b.mp3", {}, Mark::Done};
    const RenameJournal::Pair unknown{"a.mp3", "b.mp3", {}, Mark::Unknown};
    const RenameJournal::Pair failed{"a.mp3", "b.mp3", {}, Mark::Failed};
    const RenameJournal::Pair caseOnly{"a.mp3", "A.mp3", temp, Mark::Done};

    QTest::newRow("done: back to the old name")
        << done << names({"b.mp3"}) << UndoStep{Kind::Rename, "b.mp3", "a.mp3", {}, {}, 0};
    QTest::newRow("unknown, the disk says done")
        << unknown << names({"b.mp3"}) << UndoStep{Kind::Rename, "b.mp3", "a.mp3", {}, {}, 0};
    QTest::newRow("unknown, the disk says not done") << unknown << names({"a.mp3"}) << UndoStep{};
    QTest::newRow("unknown, both names: most likely failed")
        << unknown << names({"a.mp3", "b.mp3"}) << UndoStep{};
    QTest::newRow("failed is never taken back, even with the old name free")
        << failed << names({"b.mp3"}) << UndoStep{};
    QTest::newRow("done, a file has taken the old name")
        << done << names({"a.mp3", "b.mp3"})
        << UndoStep{Kind::Refuse, "b.mp3", "a.mp3", {}, {}, EEXIST};
    QTest::newRow("done, the renamed file is gone")
        << done << names({"x.mp3"}) << UndoStep{Kind::Refuse, "b.mp3", "a.mp3", {}, {}, ENOENT};
    QTest::newRow("done and already back") << done << names({"a.mp3"}) << UndoStep{};
    QTest::newRow("letter case: through the journal's temporary name")
        << caseOnly << names({"A.mp3"}) << UndoStep{Kind::Rename, "A.mp3", "a.mp3", {}, temp, 0};
    QTest::newRow("letter case: left under the temporary name")
        << caseOnly << names({temp}) << UndoStep{Kind::Rename, temp, "a.mp3", {}, {}, 0};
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

void TestRenameJournal::keepPlan_data()
{
    QTest::addColumn<RenameJournal::Pair>("pair");
    QTest::addColumn<QSet<QByteArray>>("present");
    QTest::addColumn<UndoStep>("step");
    const QByteArray temp = ".kolvane-rename-00000000000000bb.tmp";
    const RenameJournal::Pair caseOnly{"a.mp3", "A.mp3", temp, Mark::Unknown};
    QTest::newRow("a plain pair stays as it is")
        << RenameJournal::Pair{"a.mp3", "b.mp3", {}, Mark::Done} << names({"b.mp3"}) << UndoStep{};
    QTest::newRow("letter case done") << caseOnly << names({"A.mp3"}) << UndoStep{};
    QTest::newRow("on from the temporary name to the new one, else back")
        << caseOnly << names({temp}) << UndoStep{Kind::Rename, temp, "A.mp3", "a.mp3", {}, 0};
}

void TestRenameJournal::keepPlan()
{
    QFETCH(RenameJournal::Pair, pair);
    QFETCH(QSet<QByteArray>, present);
    QFETCH(UndoStep, step);
    QCOMPARE(planKeep(pair, present), step);
}

QTEST_GUILESS_MAIN(TestRenameJournal)
#include "tst_renamejournal.moc"
