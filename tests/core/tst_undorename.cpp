#include "core/base/messages.h"
#include "core/base/outcome.h"
#include "core/journal/renamejournal.h"
#include "core/listing/directoryscan.h"
#include "core/rename/batchrename.h"
#include "core/rename/renamefailure.h"
#include "core/undo/recovery.h"
#include "core/undo/undorename.h"
#include "tests/support/scripteddialogs.h"
#include "tests/support/stubworklists.h"
#include "tests/support/tempdirectory.h"
#include "tests/support/testservices.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <cerrno>
#include <functional>

using namespace Qt::StringLiterals;
using Kind = ScriptedDialogs::Kind;
using Tamper = std::function<void(TempDirectory &)>;

Q_DECLARE_METATYPE(Tamper)

namespace {

QString refusal(const QString &from, const QString &to, int error)
{
    return RenameFailure::informative(from, to, Failure::fromErrno(error));
}

// Runs a batch that the user confirms, checking that it got through.
void renameAll(StubWorkLists &lists, const QString &names)
{
    lists.setNamesText(names);
    ScriptedDialogs dialogs;
    renameBatch(lists, dialogs, testServices());
}

// Makes the saved journal look like one of a batch the program never finished.
void markInterrupted()
{
    auto loaded = RenameJournal::load(testServices().store());
    QVERIFY(loaded.ok() && loaded.value());
    RenameJournal journal = *loaded.value();
    journal.state = RenameJournal::State::Running;
    for (RenameJournal::Pair &pair : journal.pairs)
        pair.outcome = RenameJournal::PairOutcome::Unknown;
    QVERIFY(journal.save(testServices().store()).ok());
}
} // namespace

// The journal and the settings go to fresh folders of this run.

// Taking the last batch back: the undo command and the start-up recovery, on a real
// directory.
class TestUndoRename : public QObject {
    Q_OBJECT

private slots:
    void init() { QFile::remove(testServices().journalPath()); }
    void undo_data();
    void undo();
    void undoOpensTheBatchFolderAndIsDoneOnce();
    void undoOpensTheBatchFolderByItsBytes();
    void cancelledUndoChangesNothing();
    void nothingToUndoWithoutAJournal();
    void recoveryAsksOnceAndSettles_data();
    void recoveryAsksOnceAndSettles();
};

void TestUndoRename::undo_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("names");
    QTest::addColumn<Tamper>("tamper");
    QTest::addColumn<QList<ScriptedDialogs::Shown>>("boxes");
    QTest::addColumn<QStringList>("after");

    const Tamper none = [](TempDirectory &) {};
    const QString confirm = Messages::confirmUndo();
    const QString failed = Messages::renameFailed();
    QTest::newRow("plain") << QStringList{u"a.mp3"_s, u"b.mp3"_s} << u"x.mp3\ny.mp3"_s << none
                           << QList<ScriptedDialogs::Shown>{{Kind::Information,
                                                             Messages::undoDone(2)}}
                           << QStringList{u"a.mp3<-a.mp3"_s, u"b.mp3<-b.mp3"_s};
    QTest::newRow("a listed name holding a backslash")
        << QStringList{u"a\\b.mp3"_s} << u"x.mp3"_s << none
        << QList<ScriptedDialogs::Shown>{{Kind::Information, Messages::undoDone(1)}}
        << QStringList{u"a\\b.mp3<-a\\b.mp3"_s};
    QTest::newRow("the b/c chain: only the pair done is taken back")
        << QStringList{u"a.mp3"_s, u"b.mp3"_s} << u"b.mp3\nc.mp3"_s << none
        << QList<ScriptedDialogs::Shown>{{Kind::Information, Messages::undoDone(1)}}
        << QStringList{u"a.mp3<-a.mp3"_s, u"b.mp3<-b.mp3"_s};
    QTest::newRow("a chain in list order: undone last pair first")
        << QStringList{u"a.mp3"_s, u"b.mp3"_s} << u"c.mp3\na.mp3"_s << none
        << QList<ScriptedDialogs::Shown>{{Kind::Information, Messages::undoDone(2)}}
        << QStringList{u"a.mp3<-a.mp3"_s, u"b.mp3<-b.mp3"_s};
    QTest::newRow("a file has taken the old name: refused, never replaced")
        << QStringList{u"a.mp3"_s, u"b.mp3"_s} << u"x.mp3\ny.mp3"_s
        << Tamper([](TempDirectory &dir) { dir.write(u"a.mp3"_s, "intruder"); })
        << QList<ScriptedDialogs::Shown>{{Kind::Error, failed,
                                          refusal(u"x.mp3"_s, u"a.mp3"_s, EEXIST)},
                                         {Kind::Warning, Messages::undoDoneWithErrors(1, 2)}}
        << QStringList{u"a.mp3<-intruder"_s, u"b.mp3<-b.mp3"_s, u"x.mp3<-a.mp3"_s};
    QTest::newRow("the renamed file is gone")
        << QStringList{u"a.mp3"_s, u"b.mp3"_s} << u"x.mp3\ny.mp3"_s
        << Tamper([](TempDirectory &dir) { QFile::remove(dir.filePath(u"y.mp3"_s)); })
        << QList<ScriptedDialogs::Shown>{{Kind::Error, failed,
                                          refusal(u"y.mp3"_s, u"b.mp3"_s, ENOENT)},
                                         {Kind::Warning, Messages::undoDoneWithErrors(1, 2)}}
        << QStringList{u"a.mp3<-a.mp3"_s};
    QTest::newRow("a file taken back under its old name by hand is left alone")
        << QStringList{u"a.mp3"_s, u"b.mp3"_s} << u"x.mp3\ny.mp3"_s
        << Tamper([](TempDirectory &dir) {
               QFile::rename(dir.filePath(u"x.mp3"_s), dir.filePath(u"a.mp3"_s));
           })
        << QList<ScriptedDialogs::Shown>{{Kind::Information, Messages::undoDone(1)}}
        << QStringList{u"a.mp3<-a.mp3"_s, u"b.mp3<-b.mp3"_s};
    QTest::newRow("letter case only")
        << QStringList{u"a.mp3"_s, u"b.mp3"_s} << u"A.MP3\nb.mp3"_s << none
        << QList<ScriptedDialogs::Shown>{{Kind::Information, Messages::undoDone(1)}}
        << QStringList{u"a.mp3<-a.mp3"_s, u"b.mp3<-b.mp3"_s};
}

void TestUndoRename::undo()
{
    QFETCH(QStringList, files);
    QFETCH(QString, names);
    QFETCH(Tamper, tamper);
    QFETCH(QList<ScriptedDialogs::Shown>, boxes);
    QFETCH(QStringList, after);

    TempDirectory dir;
    dir.writeAll(files);
    StubWorkLists lists(dir.path());
    renameAll(lists, names);
    QVERIFY(canUndoRename(testServices().store()));
    const QString namesAfterBatch = lists.namesText();
    tamper(dir);

    ScriptedDialogs dialogs;
    const int refreshes = lists.refreshCount;
    undoLastRename(lists, dialogs, testServices());

    QCOMPARE(dialogs.shown.first().kind, Kind::Confirm);
    QCOMPARE(dialogs.shown.first().text, Messages::confirmUndo());
    QCOMPARE(dialogs.shown.mid(1), boxes);
    QCOMPARE(dir.traced(), after);
    QCOMPARE(lists.refreshCount, refreshes + 1);
    // The names list stays as the batch left it.
    QCOMPARE(lists.namesText(), namesAfterBatch);
    QVERIFY(!canUndoRename(testServices().store()));
}

// The batch's folder is not UTF-8; the user has since opened the folder its lossy decoding
// names, with the same files: undo goes back to the batch's own folder.
void TestUndoRename::undoOpensTheBatchFolderByItsBytes()
{
    TempDirectory dir;
    dir.makeRawFolder("\xff");
    dir.makeRawFolder("\xef\xbf\xbd");
    for (const QByteArray &folder : {QByteArray("\xff"), QByteArray("\xef\xbf\xbd")}) {
        dir.writeRaw(folder + "/a.mp3", folder);
        dir.writeRaw(folder + "/b.mp3", folder);
    }
    StubWorkLists lists(dir.rawPath("\xff"));
    renameAll(lists, u"x.mp3\nb.mp3"_s);
    const auto journal = RenameJournal::load(testServices().store());
    QVERIFY(journal.ok() && journal.value());
    QCOMPARE(journal.value()->folder, dir.rawPath("\xff"));
    lists.setDirectory(dir.rawPath("\xef\xbf\xbd"));

    ScriptedDialogs dialogs;
    undoLastRename(lists, dialogs, testServices());
    QCOMPARE(lists.currentDirectoryPath(), dir.rawPath("\xff"));
    QCOMPARE(lists.files(), (QStringList{u"a.mp3"_s, u"b.mp3"_s}));
    QCOMPARE(
        shownNames(scanMp3Files(TestServices::machine(), dir.rawPath("\xef\xbf\xbd")).valueOr({})),
        (QStringList{u"a.mp3"_s, u"b.mp3"_s}));
}

void TestUndoRename::undoOpensTheBatchFolderAndIsDoneOnce()
{
    TempDirectory dir;
    TempDirectory other;
    dir.writeAll({u"a.mp3"_s, u"b.mp3"_s, u"c.mp3"_s});
    StubWorkLists lists(dir.path());
    renameAll(lists, u"x.mp3\nb.mp3\nz.mp3"_s);
    lists.setDirectory(other.path());

    ScriptedDialogs dialogs;
    undoLastRename(lists, dialogs, testServices());
    QCOMPARE(lists.currentDirectory(), dir.path());
    QCOMPARE(dialogs.shown.first(), (ScriptedDialogs::Shown{Kind::Confirm, Messages::confirmUndo(),
                                                            Messages::undoDetails(dir.path(), 2)}));
    QCOMPARE(lists.files(), (QStringList{u"a.mp3"_s, u"b.mp3"_s, u"c.mp3"_s}));
    QCOMPARE(RenameJournal::savedState(testServices().store()), RenameJournal::State::Undone);

    // A second undo asks nothing and changes nothing, also after the files moved on.
    QVERIFY(QFile::rename(dir.filePath(u"a.mp3"_s), dir.filePath(u"x.mp3"_s)));
    ScriptedDialogs again;
    undoLastRename(lists, again, testServices());
    QCOMPARE(again.shown, QList<ScriptedDialogs::Shown>());
    QVERIFY(QFile::exists(dir.filePath(u"x.mp3"_s)));
}

void TestUndoRename::cancelledUndoChangesNothing()
{
    TempDirectory dir;
    dir.writeAll({u"a.mp3"_s});
    StubWorkLists lists(dir.path());
    renameAll(lists, u"x.mp3"_s);
    ScriptedDialogs dialogs;
    dialogs.confirmAnswer = false;
    undoLastRename(lists, dialogs, testServices());
    QCOMPARE(dir.traced(), (QStringList{u"x.mp3<-a.mp3"_s}));
    QVERIFY(canUndoRename(testServices().store()));
}

void TestUndoRename::nothingToUndoWithoutAJournal()
{
    TempDirectory dir;
    dir.writeAll({u"a.mp3"_s});
    StubWorkLists lists(dir.path());
    QVERIFY(!canUndoRename(testServices().store()));
    ScriptedDialogs dialogs;
    undoLastRename(lists, dialogs, testServices());
    recoverInterruptedRename(dialogs, testServices());
    QCOMPARE(dialogs.shown, QList<ScriptedDialogs::Shown>());
    // A batch where no name changes writes no journal.
    renameAll(lists, u"a.mp3"_s);
    QVERIFY(!canUndoRename(testServices().store()));
}

void TestUndoRename::recoveryAsksOnceAndSettles_data()
{
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<bool>("undoLater");
    QTest::newRow("yes: every file back, the temporary one too")
        << true << QStringList{u"a.mp3<-a.mp3"_s, u"b.mp3<-b.mp3"_s, u"c.mp3<-c.mp3"_s} << false;
    QTest::newRow("no: kept, the temporary one on to its new name")
        << false << QStringList{u"B.mp3<-b.mp3"_s, u"c.mp3<-c.mp3"_s, u"x.mp3<-a.mp3"_s} << true;
}

void TestUndoRename::recoveryAsksOnceAndSettles()
{
    QFETCH(bool, yes);
    QFETCH(QStringList, after);
    QFETCH(bool, undoLater);

    TempDirectory dir;
    dir.writeAll({u"a.mp3"_s, u"b.mp3"_s, u"c.mp3"_s});
    StubWorkLists lists(dir.path());
    renameAll(lists, u"x.mp3\nB.mp3\nc.mp3"_s);
    // Cut short in the letter-case change, between its two steps.
    const auto loaded = RenameJournal::load(testServices().store());
    QVERIFY(loaded.ok() && loaded.value());
    const QByteArray temp = loaded.value()->pairs.at(1).temporaryName;
    QVERIFY(RenameJournal::isTemporaryName(temp));
    QVERIFY(QFile::rename(dir.filePath(u"B.mp3"_s), dir.filePath(QFile::decodeName(temp))));
    markInterrupted();

    ScriptedDialogs dialogs;
    dialogs.askAnswer = yes;
    recoverInterruptedRename(dialogs, testServices());
    QCOMPARE(dialogs.shown.first(),
             (ScriptedDialogs::Shown{Kind::Ask, Messages::askRecover(dir.path())}));
    QCOMPARE(dialogs.errors(), QStringList());
    QCOMPARE(dir.traced(), after);
    QCOMPARE(canUndoRename(testServices().store()), undoLater);

    // Settled: the next start asks nothing.
    ScriptedDialogs next;
    recoverInterruptedRename(next, testServices());
    QCOMPARE(next.shown, QList<ScriptedDialogs::Shown>());
}

QTEST_GUILESS_MAIN(TestUndoRename)
#include "tst_undorename.moc"
