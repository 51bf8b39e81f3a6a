#include "core/base/messages.h"
#include "core/base/outcome.h"
#include "core/journal/journalhistory.h"
#include "core/journal/renamejournal.h"
#include "core/listing/directoryscan.h"
#include "core/platform/posixfilestore.h"
#include "core/platform/services.h"
#include "core/rename/batchrename.h"
#include "core/rename/renamefailure.h"
#include "core/undo/recovery.h"
#include "core/undo/undorename.h"
#include "tests/support/scripteddialogs.h"
#include "tests/support/stubworklists.h"
#include "tests/support/tempdirectory.h"
#include "tests/support/testservices.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>

using namespace Qt::StringLiterals;
using Kind = ScriptedDialogs::Kind;
using Tamper = std::function<void(TempDirectory &)>;

// Lets QVariant hold the function, which the test table needs to carry it as a column. The macro
// has to stand outside any namespace and ahead of the first addColumn or QFETCH that uses the
// type.
Q_DECLARE_METATYPE(Tamper)

namespace {

// Puts a copy of a file in its place: the same name, size and contents, another inode (made
// while the first still holds its own, so the file system cannot hand the same one out).
void replaceWithCopy(TempDirectory &dir, const QString &name)
{
    // QFile::rename refuses a target that exists, so the swap goes through POSIX rename, which
    // takes over the name in one step and drops the file that had it.
    dir.write(name + u".copy"_s, dir.read(name));
    ::rename(QFile::encodeName(dir.filePath(name + u".copy"_s)).constData(),
             QFile::encodeName(dir.filePath(name)).constData());
}

// Builds the line expected for a pair the undo could not take back: the name the file has now, the
// old name it should have got, and the reason. The reason comes from the same errno conversion as
// a real failure, so the tests don't depend on the system's wording.
QString leftAlone(const QString &name, const QString &oldName, int error)
{
    return Messages::pairLeftAlone(name, oldName, Failure::fromErrno(error).reason);
}

// Runs a batch that the user confirms, checking that it got through.
void renameAll(StubWorkLists &lists, const QString &names)
{
    // One new name per line, matched to the listed files in order: with a.mp3 and b.mp3 listed,
    // the text x.mp3, y.mp3 asks for a to x and b to y. A file that keeps its name still needs its
    // line.
    lists.setNamesText(names);
    // The boxes of this batch are dropped when the helper returns. Tests that check them call
    // renameBatch with dialogs of their own.
    ScriptedDialogs dialogs;
    renameBatch(lists, dialogs, testServices());
}

// Makes the newest saved journal look like one of a batch the program never finished.
void markInterrupted()
{
    // Works on the newest journal, so with several batches it has to be called right after the one
    // it is meant for.
    std::optional<RenameJournal> journal = testServices().newestJournal();
    QVERIFY(journal);
    journal->state = RenameJournal::State::Running;
    // With the outcomes unknown, recovery can't take the journal's word for what was done and has
    // to find out from the disk. The names, the temporary name and the file identities stay as the
    // batch recorded them.
    for (RenameJournal::Pair &pair : journal->pairs)
        pair.outcome = RenameJournal::PairOutcome::Unknown;
    // The batch id is unchanged, so the save replaces the finished journal instead of adding a
    // second one to the history.
    QVERIFY(journal->save(testServices().store()).ok());
    // A batch cut short leaves its marks file, here without a mark.
    auto marks = testServices().store().startAppending(RenameJournal::marksName(journal->batchId));
    // A marks file opens with the batch id on a line of its own, and the marks of the pairs would
    // follow it. Stopping after that line says that the batch began but recorded no pair.
    QVERIFY(marks.ok() && marks.value()->append(journal->batchId + '\n').ok());
}

// The undo question's details for the newest batch of the history.
QString newestDetails(const QString &folder, qsizetype files)
{
    // The start time is read from the journal, which an undone batch keeps, so this also works
    // after the undo. The count is that of renamed files: a batch over three files where one keeps
    // its name gives 2. There must be a journal, as the result is used unchecked.
    return Messages::undoDetails(
        folder, Messages::batchTime(testServices().newestJournal()->startedAt()), files);
}

// A journal store whose journal writes fail as on a full disk once the first has been
// written: the batch starts, its last write fails.
class FillingStore : public platform::PosixFileStore {
public:
    using PosixFileStore::PosixFileStore;
    // Fails selected whole-file writes and leaves the rest of the store's work as it is, so a
    // batch can still add to its marks file while its journal can no longer be replaced.
    Outcome<void> writeWhole(const QByteArray &name, const Pieces &pieces) override
    {
        // The name is tested first, so writes of other files don't move the counter. The first
        // journal write sees 0 and passes, the second sees 1 and fails with ENOSPC, as does any
        // later one.
        if (name.endsWith(".journal") && m_journalWrites++ > 0)
            return Failure::fromErrno(ENOSPC);
        return PosixFileStore::writeWhole(name, pieces);
    }

private:
    // Counts over the life of the object, so a batch that should get its first journal write
    // through needs a new store object.
    int m_journalWrites = 0;
};
// A file system as FAT through FUSE: the driver makes up the inodes, and gives a renamed
// file the time of its rename (here a second later at each rename, from now on).
class NewTimeOnRename : public platform::PosixFileSystem {
public:
    Outcome<void> renameWithoutReplacing(const platform::DirectoryHandle &directory,
                                         const QByteArray &from,
                                         const QByteArray &to) const override
    {
        Outcome<void> renamed = PosixFileSystem::renameWithoutReplacing(directory, from, to);
        if (renamed) {
            const timespec times[2] = {{0, UTIME_OMIT}, {std::time(nullptr) + ++m_renames, 0}};
            ::utimensat(directory.isOpen() ? directory.descriptor() : AT_FDCWD, to.constData(),
                        times, AT_SYMLINK_NOFOLLOW);
        }
        return renamed;
    }
    Outcome<QByteArray> fileSystemType(const QByteArray &) const override
    {
        return QByteArray("vfat");
    }

private:
    mutable std::atomic<int> m_renames{0};
};

// A read-only disk: every rename fails as there.
class ReadOnlyDisk : public platform::PosixFileSystem {
public:
    Outcome<void> renameWithoutReplacing(const platform::DirectoryHandle &, const QByteArray &,
                                         const QByteArray &) const override
    {
        return Failure::fromErrno(EROFS);
    }
};

// The user answers the box that offers to try again only once hook has run: what the user
// did meanwhile, in another window.
class RetryingDialogs : public ScriptedDialogs {
public:
    bool retryOrKeep(const QString &text, const QString &informative,
                     const QString &details) override
    {
        if (hook)
            hook();
        return ScriptedDialogs::retryOrKeep(text, informative, details);
    }
    std::function<void()> hook;
};

// Sets a file's modification time, as a copy from an older backup has it.
void setModified(const QString &path, qint64 secondsSince1970)
{
    const timespec times[2] = {{0, UTIME_OMIT}, {secondsSince1970, 0}};
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}
} // namespace

// The journal and the settings go to fresh folders of this run.

// Taking the last batch back: the undo command and the start-up recovery, on a real
// directory.
class TestUndoRename : public QObject {
    Q_OBJECT

private slots:
    void init() { testServices().clearJournals(); }
    void undo_data();
    void undo();
    void undoOpensTheBatchFolderAndIsDoneOnce();
    void undoOpensTheBatchFolderByItsBytes();
    void cancelledUndoChangesNothing();
    void nothingToUndoWithoutAJournal();
    void recoveryAsksOnceAndSettles_data();
    void recoveryAsksOnceAndSettles();
    void undoGoesBackThroughTheHistoryPastABatchThatRenamedNothing();
    void historyKeepsTheLastBatches();
    void olderBatchWhoseFilesWereRenamedAgainIsRefused();
    void unreadableJournalIsSkippedWithABox();
    void recoveryOffersEachBatchNoOtherProcessHolds();
    void unfinishedJournalIsSettledWithoutAQuestion();
    void missingFilesOfAnotherFolderAreToldInOneBox_data();
    void missingFilesOfAnotherFolderAreToldInOneBox();
    void recoveryLeavesAReplacedFileAlone();
    void journalNamingAFileElsewhereIsRefused_data();
    void journalNamingAFileElsewhereIsRefused();
    void pairTheJournalDoesNotKnowIsLeftAlone_data();
    void pairTheJournalDoesNotKnowIsLeftAlone();
    void undoGoesBackBatchByBatchOverTheSameFiles_data();
    void undoGoesBackBatchByBatchOverTheSameFiles();
    void batchCutShortWhereRenamesGiveANewTimeIsRecovered_data();
    void batchCutShortWhereRenamesGiveANewTimeIsRecovered();
    void undoStoppedByAReadOnlyDiskCountsTheFilesThatWaited();
    void replacedFileCanBeTriedAgainOrLeftAsItIs_data();
    void replacedFileCanBeTriedAgainOrLeftAsItIs();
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
    QTest::newRow("plain") << QStringList{u"a.mp3"_s, u"b.mp3"_s} << u"x.mp3\ny.mp3"_s << none
                           << QList<ScriptedDialogs::Shown>{{Kind::Information,
                                                             Messages::undoDone(2)}}
                           << QStringList{u"a.mp3<-a.mp3"_s, u"b.mp3<-b.mp3"_s};
    QTest::newRow("a listed name holding a backslash")
        << QStringList{u"a\\b.mp3"_s} << u"x.mp3"_s << none
        << QList<ScriptedDialogs::Shown>{{Kind::Information, Messages::undoDone(1)}}
        << QStringList{u"a\\b.mp3<-a\\b.mp3"_s};
    // The batch renamed b.mp3 first; undo gives a.mp3 back first.
    QTest::newRow("a chain that waits for the next file: undone from its start")
        << QStringList{u"a.mp3"_s, u"b.mp3"_s} << u"b.mp3\nc.mp3"_s << none
        << QList<ScriptedDialogs::Shown>{{Kind::Information, Messages::undoDone(2)}}
        << QStringList{u"a.mp3<-a.mp3"_s, u"b.mp3<-b.mp3"_s};
    const QStringList abcde{u"a.mp3"_s, u"b.mp3"_s, u"c.mp3"_s, u"d.mp3"_s, u"e.mp3"_s};
    const QStringList abcdeBack{u"a.mp3<-a.mp3"_s, u"b.mp3<-b.mp3"_s, u"c.mp3<-c.mp3"_s,
                                u"d.mp3<-d.mp3"_s, u"e.mp3<-e.mp3"_s};
    QTest::newRow("a chain of five")
        << abcde << u"b.mp3\nc.mp3\nd.mp3\ne.mp3\nf.mp3"_s << none
        << QList<ScriptedDialogs::Shown>{{Kind::Information, Messages::undoDone(5)}} << abcdeBack;
    QTest::newRow("a swap, through a temporary name both ways")
        << QStringList{u"a.mp3"_s, u"b.mp3"_s} << u"b.mp3\na.mp3"_s << none
        << QList<ScriptedDialogs::Shown>{{Kind::Information, Messages::undoDone(2)}}
        << QStringList{u"a.mp3<-a.mp3"_s, u"b.mp3<-b.mp3"_s};
    QTest::newRow("a rotation of three beside a chain of two")
        << abcde << u"c.mp3\nd.mp3\ne.mp3\nx.mp3\na.mp3"_s << none
        << QList<ScriptedDialogs::Shown>{{Kind::Information, Messages::undoDone(5)}} << abcdeBack;
    QTest::newRow("two files that swap their names' letter case")
        << QStringList{u"a.mp3"_s, u"A.mp3"_s} << u"a.mp3\nA.mp3"_s << none
        << QList<ScriptedDialogs::Shown>{{Kind::Information, Messages::undoDone(2)}}
        << QStringList{u"A.mp3<-A.mp3"_s, u"a.mp3<-a.mp3"_s};
    QTest::newRow("a chain in list order: undone last pair first")
        << QStringList{u"a.mp3"_s, u"b.mp3"_s} << u"c.mp3\na.mp3"_s << none
        << QList<ScriptedDialogs::Shown>{{Kind::Information, Messages::undoDone(2)}}
        << QStringList{u"a.mp3<-a.mp3"_s, u"b.mp3<-b.mp3"_s};
    QTest::newRow("a file has taken the old name: refused, never replaced")
        << QStringList{u"a.mp3"_s, u"b.mp3"_s} << u"x.mp3\ny.mp3"_s
        << Tamper([](TempDirectory &dir) { dir.write(u"a.mp3"_s, "intruder"); })
        << QList<ScriptedDialogs::Shown>{{Kind::Warning, Messages::undoDoneWithErrors(1, 2),
                                          Messages::pairsLeftAlone(1),
                                          leftAlone(u"x.mp3"_s, u"a.mp3"_s, EEXIST)}}
        << QStringList{u"a.mp3<-intruder"_s, u"b.mp3<-b.mp3"_s, u"x.mp3<-a.mp3"_s};
    QTest::newRow("the renamed file is gone")
        << QStringList{u"a.mp3"_s, u"b.mp3"_s} << u"x.mp3\ny.mp3"_s
        << Tamper([](TempDirectory &dir) { QFile::remove(dir.filePath(u"y.mp3"_s)); })
        << QList<ScriptedDialogs::Shown>{{Kind::Warning, Messages::undoDoneWithErrors(1, 2),
                                          Messages::pairsLeftAlone(1),
                                          leftAlone(u"y.mp3"_s, u"b.mp3"_s, ENOENT)}}
        << QStringList{u"a.mp3<-a.mp3"_s};
    // Other files put under two of the new names (removed and written anew, or written
    // over in place): those stay, listed in one box that offers to try again (kept as they
    // are here); the third file goes back.
    QTest::newRow("other files under the new names: left alone, one box")
        << QStringList{u"a.mp3"_s, u"b.mp3"_s, u"c.mp3"_s} << u"x.mp3\ny.mp3\nz.mp3"_s
        << Tamper([](TempDirectory &dir) {
               replaceWithCopy(dir, u"x.mp3"_s);
               dir.write(u"z.mp3"_s, "another file");
           })
        << QList<
               ScriptedDialogs::
                   Shown>{{Kind::RetryOrKeep, u"Не удалось вернуть файлов: 2"_s,
                           u"Отмена завершена с ошибками. Прежние имена возвращены файлам: 1 из 3."_s,
                           u"z.mp3 → c.mp3: Файл заменён другим после переименования\n"
                           u"x.mp3 → a.mp3: Файл заменён другим после переименования"_s}}
        << QStringList{u"b.mp3<-b.mp3"_s, u"x.mp3<-a.mp3"_s, u"z.mp3<-another file"_s};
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

// Runs the batch, lets the row's tampering change the folder, then undoes and checks boxes, files
// and lists together. The tampering must come between the two, since it acts on the new names.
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
    // Taken just before the undo, so that the refreshes of the set-up and of the batch don't
    // count.
    const int refreshes = lists.refreshCount;
    undoLastRename(lists, dialogs, testServices());

    QCOMPARE(dialogs.shown.first().kind, Kind::Confirm);
    QCOMPARE(dialogs.shown.first().text, Messages::confirmUndo());
    // The question is checked above, so the comparison starts at the second box. Comparing the
    // whole rest also catches a box too many.
    QCOMPARE(dialogs.shown.mid(1), boxes);
    QCOMPARE(dir.traced(), after);
    // One refresh for the whole undo, whether or not some pairs were left alone.
    QCOMPARE(lists.refreshCount, refreshes + 1);
    // The names list stays as the batch left it.
    QCOMPARE(lists.namesText(), namesAfterBatch);
    // Holds for the rows with errors too: an undo that left files alone still uses up its batch,
    // and it is not offered again.
    QVERIFY(!canUndoRename(testServices().store()));
}

// The batch's folder is not UTF-8; the user has since opened the folder its lossy decoding
// names, with the same files: undo goes back to the batch's own folder.
void TestUndoRename::undoOpensTheBatchFolderByItsBytes()
{
    TempDirectory dir;
    // The byte FF is not valid UTF-8 and decodes to the replacement character, which encodes as EF
    // BF BD. A path that went through QString and back would therefore name the second folder
    // instead of the first.
    dir.makeRawFolder("\xff");
    dir.makeRawFolder("\xef\xbf\xbd");
    for (const QByteArray &folder : {QByteArray("\xff"), QByteArray("\xef\xbf\xbd")}) {
        // The folder's own bytes serve as contents, while the names inside are the same in both
        // folders. Names alone thus don't tell the two apart.
        dir.writeRaw(folder + "/a.mp3", folder);
        dir.writeRaw(folder + "/b.mp3", folder);
    }
    StubWorkLists lists(dir.rawPath("\xff"));
    renameAll(lists, u"x.mp3\nb.mp3"_s);
    const auto journal = RenameJournal::load(
        testServices().store(), JournalHistory::batchIds(testServices().store()).last());
    QVERIFY(journal.ok());
    // The journal must hold the raw bytes; once the folder has been decoded, the undo has no way
    // back to the right one.
    QCOMPARE(journal.value().folder, dir.rawPath("\xff"));
    lists.setDirectory(dir.rawPath("\xef\xbf\xbd"));

    ScriptedDialogs dialogs;
    undoLastRename(lists, dialogs, testServices());
    // Compared as bytes, because both folders would look the same as decoded text.
    QCOMPARE(lists.currentDirectoryPath(), dir.rawPath("\xff"));
    QCOMPARE(lists.files(), (QStringList{u"a.mp3"_s, u"b.mp3"_s}));
    // The folder that was open when the undo began keeps its two names. A failed scan becomes an
    // empty list here and so fails the comparison.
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
    // The lists now show an unrelated folder, so the undo has to take the folder from the journal
    // and open it itself.
    lists.setDirectory(other.path());

    ScriptedDialogs dialogs;
    undoLastRename(lists, dialogs, testServices());
    QCOMPARE(lists.currentDirectory(), dir.path());
    QCOMPARE(dialogs.shown.first(), (ScriptedDialogs::Shown{Kind::Confirm, Messages::confirmUndo(),
                                                            newestDetails(dir.path(), 2)}));
    QCOMPARE(lists.files(), (QStringList{u"a.mp3"_s, u"b.mp3"_s, u"c.mp3"_s}));
    // The journal is kept after the undo, with its state changed. That state is what bars a second
    // undo, as the next step shows.
    QCOMPARE(testServices().newestJournal()->state, RenameJournal::State::Undone);

    // A second undo asks nothing and changes nothing, also after the files moved on.
    QVERIFY(QFile::rename(dir.filePath(u"a.mp3"_s), dir.filePath(u"x.mp3"_s)));
    // With a.mp3 called x.mp3 once more, the disk looks as it did after the batch. An undo that
    // went by the files alone would move it back.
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
    // The question is answered with no, so the undo has to stop before it touches a file or marks
    // the journal as undone.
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
    // Both entry points are tried on the empty store, and neither may open a box.
    recoverInterruptedRenames(dialogs, testServices());
    QCOMPARE(dialogs.shown, QList<ScriptedDialogs::Shown>());
    // A batch where no name changes writes no journal.
    renameAll(lists, u"a.mp3"_s);
    QVERIFY(!canUndoRename(testServices().store()));
}

// The last column tells what becomes of the batch. Taken back, it is used up; kept, it counts as a
// finished batch that the undo command can still reverse.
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
    // a.mp3 and b.mp3 change and c.mp3 keeps its name, so the journal has two pairs, with the
    // letter-case one at index 1.
    renameAll(lists, u"x.mp3\nB.mp3\nc.mp3"_s);
    // Cut short in the letter-case change, between its two steps.
    const auto loaded = testServices().newestJournal();
    QVERIFY(loaded);
    // The finished journal still holds the temporary name. Moving B.mp3 to it recreates the moment
    // when b.mp3 had left its old name and had not reached the new one.
    const QByteArray temp = loaded->pairs.at(1).temporaryName;
    QVERIFY(RenameJournal::isTemporaryName(temp));
    QVERIFY(QFile::rename(dir.filePath(u"B.mp3"_s), dir.filePath(QFile::decodeName(temp))));
    markInterrupted();

    ScriptedDialogs dialogs;
    dialogs.askAnswer = yes;
    // The return value is the folder of the recovered batch, in its raw bytes. It is the same for
    // both answers.
    QCOMPARE(recoverInterruptedRenames(dialogs, testServices()), QFile::encodeName(dir.path()));
    // One of the two pairs is renamed; the letter-case one is under its temporary name.
    QCOMPARE(dialogs.shown.first(),
             (ScriptedDialogs::Shown{Kind::Ask, Messages::askRecover(dir.path()),
                                     Messages::renamedOf(1, 2)}));
    QCOMPARE(dialogs.errors(), QStringList());
    QCOMPARE(dir.traced(), after);
    QCOMPARE(canUndoRename(testServices().store()), undoLater);

    // Settled: the next start asks nothing.
    ScriptedDialogs next;
    recoverInterruptedRenames(next, testServices());
    QCOMPARE(next.shown, QList<ScriptedDialogs::Shown>());
}

// The first batch stays undoable after a batch that renamed nothing (its files went since
// they were listed), and the undo goes back batch by batch, newest first, across folders.
void TestUndoRename::undoGoesBackThroughTheHistoryPastABatchThatRenamedNothing()
{
    TempDirectory first;
    first.writeAll({u"1.mp3"_s, u"2.mp3"_s});
    TempDirectory second;
    second.writeAll({u"x.mp3"_s});
    StubWorkLists lists(first.path());
    renameAll(lists, u"b.mp3\na.mp3"_s);
    const QStringList history = QDir(testServices().storeFolder()).entryList(QDir::Files);
    ScriptedDialogs again;
    lists.setFiles({u"gone.mp3"_s, u"went.mp3"_s});
    lists.setNamesText(u"c.mp3\nd.mp3"_s);
    renameBatch(lists, again, testServices());
    QCOMPARE(again.shown.last().text, Messages::renameDoneWithErrors(0, 2));
    QCOMPARE(QDir(testServices().storeFolder()).entryList(QDir::Files), history);
    lists.setDirectory(second.path());
    renameAll(lists, u"y.mp3"_s);

    ScriptedDialogs newest;
    undoLastRename(lists, newest, testServices());
    QCOMPARE(newest.shown.first().informative, newestDetails(second.path(), 1));
    QCOMPARE(second.entries(), QStringList{u"x.mp3"_s});

    ScriptedDialogs older;
    undoLastRename(lists, older, testServices());
    QCOMPARE(older.shown.first().kind, Kind::Confirm);
    QVERIFY(older.shown.first().informative.startsWith(u"Папка: "_s + first.path() + u'\n'));
    QVERIFY(older.shown.first().informative.endsWith(u"Переименовано файлов: 2"_s));
    QCOMPARE(first.traced(), (QStringList{u"1.mp3<-1.mp3"_s, u"2.mp3<-2.mp3"_s}));
    QCOMPARE(lists.currentDirectory(), first.path());

    ScriptedDialogs none;
    undoLastRename(lists, none, testServices());
    QCOMPARE(none.shown, QList<ScriptedDialogs::Shown>());
    QVERIFY(!canUndoRename(testServices().store()));
}

void TestUndoRename::historyKeepsTheLastBatches()
{
    TempDirectory dir;
    dir.writeAll({u"a.mp3"_s});
    StubWorkLists lists(dir.path());
    // The single file moves on with each batch: a.mp3 to 0.mp3, 0.mp3 to 1.mp3 and so on. If kept
    // were 10, 13 batches would run with the names 0 to 12; the three oldest would go, and 3.mp3
    // to 12.mp3 would stay.
    for (int i = 0; i < JournalHistory::kept + 3; ++i)
        renameAll(lists, u"%1.mp3"_s.arg(i));
    const QList<QByteArray> ids = JournalHistory::batchIds(testServices().store());
    QCOMPARE(ids.size(), JournalHistory::kept);
    // Oldest first, by the time they began: the newest renamed the file last.
    QCOMPARE(RenameJournal::load(testServices().store(), ids.last()).value().pairs.first().newName,
             QByteArray::number(JournalHistory::kept + 2) + ".mp3");
    QCOMPARE(RenameJournal::load(testServices().store(), ids.first()).value().pairs.first().newName,
             "3.mp3");
}

// A later batch, not undone (still running elsewhere or waiting to be recovered), renamed
// the older batch's file again: the older one is refused whole.
void TestUndoRename::olderBatchWhoseFilesWereRenamedAgainIsRefused()
{
    TempDirectory dir;
    dir.writeAll({u"a.mp3"_s, u"c.mp3"_s});
    StubWorkLists lists(dir.path());
    renameAll(lists, u"b.mp3\nd.mp3"_s);
    renameAll(lists, u"e.mp3\nd.mp3"_s); // b.mp3 -> e.mp3
    // The second batch is now running instead of finished, so the undo passes over it and comes to
    // the first one, whose b.mp3 has become e.mp3.
    markInterrupted();
    const QStringList before = dir.traced();

    ScriptedDialogs dialogs;
    undoLastRename(lists, dialogs, testServices());
    // The refusal comes in place of the question, so there is a single box. It names the later
    // batch, by its folder and start time, as the one to deal with first.
    QCOMPARE(dialogs.shown.size(), 1);
    QCOMPARE(dialogs.shown.first().kind, Kind::Error);
    QCOMPARE(dialogs.shown.first().text, Messages::undoLaterFirst());
    QCOMPARE(dialogs.shown.first().informative,
             Messages::batchDetails(
                 dir.path(), Messages::batchTime(testServices().newestJournal()->startedAt())));
    // d.mp3 could have gone back to c.mp3 by itself. It stays, because an older batch is refused
    // as a whole when a later one has touched any of its files.
    QCOMPARE(dir.traced(), before);
}

// A journal of the history that cannot be read is named in a box and passed over; the
// batch before it is undone, and the unread one's files stay as they are.
void TestUndoRename::unreadableJournalIsSkippedWithABox()
{
    TempDirectory dir;
    dir.writeAll({u"a.mp3"_s, u"c.mp3"_s});
    StubWorkLists lists(dir.path());
    renameAll(lists, u"b.mp3\nc.mp3"_s);
    // The first batch changed a.mp3 alone and this one changes c.mp3 alone, so the final names
    // show which of the two was undone.
    renameAll(lists, u"b.mp3\nd.mp3"_s);
    const QString damaged = testServices().journalPath();
    QFile file(damaged);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The text breaks off in the middle of the second line, so the journal can't be parsed
    // although the file opens and reads well.
    file.write("kolvane-rename-journal 1\nbatch");
    file.close();

    ScriptedDialogs dialogs;
    undoLastRename(lists, dialogs, testServices());
    QCOMPARE(dialogs.shown.first().kind, Kind::Error);
    QCOMPARE(dialogs.shown.first().text, Messages::journalSkipped());
    QVERIFY(dialogs.shown.first().informative.contains(QDir::toNativeSeparators(damaged)));
    QCOMPARE(dialogs.shown.at(1).kind, Kind::Confirm);
    QCOMPARE(dir.traced(), (QStringList{u"a.mp3<-a.mp3"_s, u"d.mp3<-c.mp3"_s}));

    // The start goes on past it as well.
    ScriptedDialogs start;
    QCOMPARE(recoverInterruptedRenames(start, testServices()), QByteArray());
    // At the start the damaged journal is passed over in silence; the box about it belongs to the
    // undo command.
    QCOMPARE(start.shown, QList<ScriptedDialogs::Shown>());
}

// Two batches cut short, one held by another process (still running there): only the free
// one is offered; once the holder is gone, the other one is too, and the start names its
// folder as the last recovered.
void TestUndoRename::recoveryOffersEachBatchNoOtherProcessHolds()
{
    TempDirectory first;
    first.writeAll({u"a.mp3"_s, u"b.mp3"_s});
    TempDirectory second;
    second.writeAll({u"c.mp3"_s});
    StubWorkLists lists(first.path());
    renameAll(lists, u"x.mp3\ny.mp3"_s);
    // Must come before the second batch runs, because the helper changes the newest journal. The
    // second batch gets its own call below.
    markInterrupted();
    lists.setDirectory(second.path());
    renameAll(lists, u"z.mp3"_s);
    markInterrupted();
    const QByteArray secondId = JournalHistory::batchIds(testServices().store()).last();

    {
        // A second store object over the same folder stands in for the other process: pathOf with
        // an empty name gives the folder itself. The lock is on the marks file, which is how a
        // batch shows that it is still at work.
        platform::PosixFileStore otherProcess(testServices().store().pathOf({}));
        // The lock lasts as long as this object. The braces around the block end it, and the
        // recovery after them finds the second batch free.
        const auto held = otherProcess.lock(RenameJournal::marksName(secondId));
        QVERIFY(held.ok());
        ScriptedDialogs dialogs;
        QCOMPARE(recoverInterruptedRenames(dialogs, testServices()),
                 QFile::encodeName(first.path()));
        QCOMPARE(dialogs.shown.first(),
                 (ScriptedDialogs::Shown{Kind::Ask, Messages::askRecover(first.path()),
                                         Messages::renamedOf(2, 2)}));
        // The first box alone would not show that the held batch was passed over, so the questions
        // are counted over the whole run.
        QCOMPARE(
            std::count_if(dialogs.shown.cbegin(), dialogs.shown.cend(),
                          [](const ScriptedDialogs::Shown &box) { return box.kind == Kind::Ask; }),
            1);
        QCOMPARE(first.entries(), (QStringList{u"a.mp3"_s, u"b.mp3"_s}));
        QCOMPARE(second.entries(), QStringList{u"z.mp3"_s});
    }
    ScriptedDialogs dialogs;
    QCOMPARE(recoverInterruptedRenames(dialogs, testServices()), QFile::encodeName(second.path()));
    QCOMPARE(dialogs.shown.first(),
             (ScriptedDialogs::Shown{Kind::Ask, Messages::askRecover(second.path()),
                                     Messages::renamedOf(1, 1)}));
    QCOMPARE(second.entries(), QStringList{u"c.mp3"_s});
}

// The batch's last journal write fails (a full disk): the next start settles it from its
// marks and the disk without asking, says so once, and the batch can still be undone.
void TestUndoRename::unfinishedJournalIsSettledWithoutAQuestion()
{
    TempDirectory dir;
    dir.writeAll({u"a.mp3"_s, u"b.mp3"_s});
    StubWorkLists lists(dir.path());
    lists.setNamesText(u"x.mp3\nb.mp3"_s);
    // Works in the same folder as the test store, so the journal written through it is found by
    // the later calls that use testServices().
    FillingStore full(testServices().store().pathOf({}));
    const SteadyClock clock;
    ScriptedDialogs batch;
    // Called directly, because renameAll would use the normal store and drop the boxes checked
    // next.
    renameBatch(lists, batch, platform::Services{TestServices::machine(), full, clock});
    QVERIFY(batch.errors().contains(Messages::journalNotWritten()));
    // What is on disk is the journal from the start of the batch, still marked as running, since
    // the write that would have closed it failed.
    QCOMPARE(testServices().newestJournal()->state, RenameJournal::State::Running);

    ScriptedDialogs start;
    // The files stay renamed and no folder is handed back: the batch had run to its end, and just
    // its record was behind. That is why there is a notice instead of a question.
    QCOMPARE(recoverInterruptedRenames(start, testServices()), QByteArray());
    QCOMPARE(start.shown, (QList<ScriptedDialogs::Shown>{
                              {Kind::Information, Messages::journalWasNotFinished(dir.path())}}));
    QCOMPARE(dir.traced(), (QStringList{u"b.mp3<-b.mp3"_s, u"x.mp3<-a.mp3"_s}));
    ScriptedDialogs next;
    recoverInterruptedRenames(next, testServices());
    QCOMPARE(next.shown, QList<ScriptedDialogs::Shown>());
    // One file is left in the store, the journal that the undo below needs. The marks have served
    // their purpose once the batch is settled.
    QCOMPARE(QDir(testServices().storeFolder()).entryList(QDir::Files).size(), 1);

    ScriptedDialogs undo;
    undoLastRename(lists, undo, testServices());
    QCOMPARE(undo.shown.first().informative, newestDetails(dir.path(), 1));
    QCOMPARE(dir.entries(), (QStringList{u"a.mp3"_s, u"b.mp3"_s}));
}

void TestUndoRename::missingFilesOfAnotherFolderAreToldInOneBox_data()
{
    QTest::addColumn<bool>("atStart");
    QTest::newRow("undo") << false;
    QTest::newRow("recovery at the start") << true;
}

// A journal of another folder whose 3,000 renamed files are all gone since.
void TestUndoRename::missingFilesOfAnotherFolderAreToldInOneBox()
{
    QFETCH(bool, atStart);
    constexpr int files = 3000;
    TempDirectory current;
    current.writeAll({u"a.mp3"_s});
    StubWorkLists lists(current.path());
    TempDirectory other;
    RenameJournal journal = RenameJournal::begin(QFile::encodeName(other.path()));
    // The state decides who picks the journal up: a running one is for the recovery, a finished
    // one for the undo command.
    journal.state = atStart ? RenameJournal::State::Running : RenameJournal::State::Finished;
    for (int i = 0; i < files; ++i)
        journal.pairs.append({"old" + QByteArray::number(i) + ".mp3",
                              "new" + QByteArray::number(i) + ".mp3",
                              {},
                              RenameJournal::PairOutcome::Done,
                              platform::FileIdentity{1, quint64(i), 10, 1000}});
    QVERIFY(journal.save(testServices().store()).ok());
    // A batch that was cut short leaves its marks file behind, so the running journal gets one as
    // well, holding nothing but the batch id line.
    if (atStart) {
        auto marks =
            testServices().store().startAppending(RenameJournal::marksName(journal.batchId));
        QVERIFY(marks.ok() && marks.value()->append(journal.batchId + '\n').ok());
    }

    ScriptedDialogs dialogs;
    if (atStart)
        recoverInterruptedRenames(dialogs, testServices());
    else
        undoLastRename(lists, dialogs, testServices());
    // The question and one report, however many files are missing. A box per file would make 3,000
    // of them.
    QCOMPARE(dialogs.shown.size(), 2);
    QCOMPARE(dialogs.shown.first().kind, atStart ? Kind::Ask : Kind::Confirm);
    const ScriptedDialogs::Shown &box = dialogs.shown.last();
    QCOMPARE(box.kind, Kind::Warning);
    QCOMPARE(box.text, Messages::undoDoneWithErrors(0, files));
    QCOMPARE(box.informative, Messages::pairsLeftAlone(files));
    const QStringList lines = box.details.split(u'\n');
    // The details list every missing file without cutting the list short. As pairs are taken back
    // from the last to the first, number 2999 opens the list and number 0 ends it.
    QCOMPARE(lines.size(), files);
    QCOMPARE(lines.first(), leftAlone(u"new2999.mp3"_s, u"old2999.mp3"_s, ENOENT));
    QCOMPARE(lines.last(), leftAlone(u"new0.mp3"_s, u"old0.mp3"_s, ENOENT));
    QCOMPARE(current.traced(), (QStringList{u"a.mp3<-a.mp3"_s}));
    QCOMPARE(other.entries(), QStringList());
}

// Cut short after both renames; before the start, another file took one of the new names.
void TestUndoRename::recoveryLeavesAReplacedFileAlone()
{
    TempDirectory dir;
    dir.writeAll({u"a.mp3"_s, u"b.mp3"_s});
    StubWorkLists lists(dir.path());
    renameAll(lists, u"x.mp3\ny.mp3"_s);
    // The outcomes are wiped before the file is swapped, while the recorded identities stay. Those
    // are what the recovery has left to tell the copy of y.mp3 from the file it renamed.
    markInterrupted();
    replaceWithCopy(dir, u"y.mp3"_s);

    ScriptedDialogs dialogs;
    recoverInterruptedRenames(dialogs, testServices());
    QCOMPARE(dialogs.shown.size(), 2);
    QCOMPARE(dialogs.shown.last(),
             (ScriptedDialogs::Shown{
                 Kind::Warning, Messages::undoDoneWithErrors(1, 2), Messages::pairsLeftAlone(1),
                 Messages::pairLeftAlone(u"y.mp3"_s, u"b.mp3"_s, Messages::fileReplaced())}));
    // The copy has the same contents as the original, so the second entry reads as if y.mp3 had
    // never been replaced. The warning box above is what shows that it was noticed.
    QCOMPARE(dir.traced(), (QStringList{u"a.mp3<-a.mp3"_s, u"y.mp3<-b.mp3"_s}));
}

void TestUndoRename::journalNamingAFileElsewhereIsRefused_data()
{
    QTest::addColumn<QByteArray>("oldName"); // as the journal writes it
    // Taken as it reads, the first would give the file the name "a", the second move it
    // into the folder "sub".
    QTest::newRow("a NUL in the name") << QByteArray("a%00b.mp3");
    QTest::newRow("a slash in the name") << QByteArray("sub%2Fa.mp3");
}

// A journal edited by hand or planted: its undo is refused whole and nothing moves.
void TestUndoRename::journalNamingAFileElsewhereIsRefused()
{
    QFETCH(QByteArray, oldName);
    TempDirectory dir;
    dir.write(u"x.mp3"_s);
    QVERIFY(QDir(dir.path()).mkdir(u"sub"_s));
    const auto identity = TestServices::machine().statusOf(
        platform::DirectoryHandle(), QFile::encodeName(dir.filePath(u"x.mp3"_s)));
    QVERIFY(identity.ok());
    const QByteArray id = RenameJournal::begin({}).batchId;
    const QByteArray text = "kolvane-rename-journal 1\nbatch " + id + "\nstate finished\nfolder " +
                            QFile::encodeName(dir.path()) + "\npairs 1\nD/" + oldName + "/x.mp3//" +
                            QByteArray::number(identity.value().identity.device) + ':' +
                            QByteArray::number(identity.value().identity.inode) + ':' +
                            QByteArray::number(identity.value().identity.size) + ':' +
                            QByteArray::number(identity.value().identity.modifiedNs) + "\nend\n";
    QVERIFY(testServices().store().makeFolder().ok());
    QVERIFY(testServices().store().writeWhole(
        RenameJournal::journalName(id),
        [&](const platform::FileStore::Write &write) { return write(text); }));

    StubWorkLists lists(dir.path());
    ScriptedDialogs dialogs;
    undoLastRename(lists, dialogs, testServices());
    QCOMPARE(dialogs.shown,
             (QList<ScriptedDialogs::Shown>{
                 {Kind::Error, u"Не могу прочитать журнал переименования, он пропущен."_s,
                  u"Журнал переименования повреждён: "_s + testServices().journalPath()}}));
    QCOMPARE(dir.entries(), (QStringList{u"sub"_s, u"x.mp3"_s}));
    QCOMPARE(QDir(dir.filePath(u"sub"_s)).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList());
}

void TestUndoRename::pairTheJournalDoesNotKnowIsLeftAlone_data()
{
    QTest::addColumn<QByteArray>("pair"); // in the journal, without the file's identity
    QTest::addColumn<QString>("name");    // the file in the folder
    QTest::addColumn<QList<ScriptedDialogs::Shown>>("closing");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("a pair by its names alone: left alone")
        << QByteArray("D/a.mp3/b.mp3/") << u"b.mp3"_s
        << QList<
               ScriptedDialogs::
                   Shown>{{Kind::Warning,
                           u"Отмена завершена с ошибками. Прежние имена возвращены файлам: 0 из 1."_s,
                           u"Файлов, оставленных как есть: 1. Их список — в подробностях."_s,
                           u"b.mp3 → a.mp3: Журнал не знает, какой это был файл: по одному имени "
                           u"файл не "
                           u"переименовывается"_s}}
        << QStringList{u"b.mp3<-b.mp3"_s};
    // Only the batch gives a file its temporary name.
    QTest::newRow("a file under the batch's temporary name: back")
        << QByteArray("D/a.mp3/A.mp3/.kolvane-rename-00000000000000cd.tmp")
        << u".kolvane-rename-00000000000000cd.tmp"_s
        << QList<ScriptedDialogs::Shown>{{Kind::Information,
                                          u"Прежние имена возвращены. Файлов: 1."_s}}
        << QStringList{u"a.mp3<-.kolvane-rename-00000000000000cd.tmp"_s};
}

// Journals of earlier versions hold no identities: a pair is not taken back by its names.
void TestUndoRename::pairTheJournalDoesNotKnowIsLeftAlone()
{
    QFETCH(QByteArray, pair);
    QFETCH(QString, name);
    QFETCH(QList<ScriptedDialogs::Shown>, closing);
    QFETCH(QStringList, after);
    TempDirectory dir;
    dir.write(name);
    const QByteArray id = RenameJournal::begin({}).batchId;
    const QByteArray text = "kolvane-rename-journal 1\nbatch " + id + "\nstate finished\nfolder " +
                            QFile::encodeName(dir.path()) + "\npairs 1\n" + pair + "\nend\n";
    QVERIFY(testServices().store().makeFolder().ok());
    QVERIFY(testServices().store().writeWhole(
        RenameJournal::journalName(id),
        [&](const platform::FileStore::Write &write) { return write(text); }));

    StubWorkLists lists(dir.path());
    ScriptedDialogs dialogs;
    undoLastRename(lists, dialogs, testServices());
    QCOMPARE(dialogs.shown.mid(1), closing);
    QCOMPARE(dir.traced(), after);
}

void TestUndoRename::undoGoesBackBatchByBatchOverTheSameFiles_data()
{
    QTest::addColumn<bool>("newTime");
    QTest::addColumn<int>("batches");
    for (const bool newTime : {false, true}) {
        for (const int batches : {2, 3})
            QTest::addRow("%s, %d batches", newTime ? "renames give a new time" : "this disk",
                          batches)
                << newTime << batches;
    }
}

// Batches over the same files of one folder, one after another, a letter-case change among
// them; undone newest first, each gives its files the names the one before gave them, down
// to the first names. Where renames give a file a new time, each undo tells the batch
// before it the files' new identities.
void TestUndoRename::undoGoesBackBatchByBatchOverTheSameFiles()
{
    QFETCH(bool, newTime);
    QFETCH(int, batches);
    const NewTimeOnRename newTimes;
    TestServices services(newTime ? static_cast<const platform::FileSystem &>(newTimes)
                                  : TestServices::machine());
    TempDirectory dir;
    dir.writeAll({u"a.mp3"_s, u"b.mp3"_s, u"c.mp3"_s});
    StubWorkLists lists(dir.path());
    const QStringList names[3] = {{u"1 a.mp3"_s, u"1 b.mp3"_s, u"1 c.mp3"_s},
                                  {u"1 A.mp3"_s, u"2 b.mp3"_s, u"2 c.mp3"_s},
                                  {u"3 a.mp3"_s, u"3 b.mp3"_s, u"3 c.mp3"_s}};
    for (int batch = 0; batch < batches; ++batch) {
        lists.setNamesText(names[batch].join(u'\n'));
        ScriptedDialogs dialogs;
        renameBatch(lists, dialogs, services);
        QCOMPARE(dialogs.shown.last().text, u"Переименование успешно завершено!"_s);
    }

    for (int batch = batches - 1; batch >= 0; --batch) {
        ScriptedDialogs dialogs;
        undoLastRename(lists, dialogs, services);
        QCOMPARE(dialogs.texts(), (QStringList{u"Вернуть файлам прежние имена?"_s,
                                               u"Прежние имена возвращены. Файлов: 3."_s}));
        const QStringList expected =
            batch == 0 ? QStringList{u"a.mp3"_s, u"b.mp3"_s, u"c.mp3"_s} : names[batch - 1];
        QStringList traced;
        for (int i = 0; i < 3; ++i)
            traced.append(expected.at(i) + u"<-"_s + QLatin1Char(char('a' + i)) + u".mp3"_s);
        traced.sort();
        QCOMPARE(dir.traced(), traced);
    }
    QVERIFY(!canUndoRename(services.store()));
}

void TestUndoRename::batchCutShortWhereRenamesGiveANewTimeIsRecovered_data()
{
    QTest::addColumn<bool>("yes");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("yes: every file back") << true << false;
    QTest::newRow("no: kept, and undone later") << false << false;
    QTest::newRow("yes, an older file of the same size in a file's place") << true << true;
}

// Killed after renaming five files of which the marks on disk tell only the first two, each
// renamed file with a new time: those two are known by the identities their marks hold,
// the other three by their size and a time not older than the batch. A file of the same
// size from before the batch, put under a new name, is not taken for the batch's.
void TestUndoRename::batchCutShortWhereRenamesGiveANewTimeIsRecovered()
{
    QFETCH(bool, yes);
    QFETCH(bool, replaced);
    const NewTimeOnRename newTimes;
    TestServices services(newTimes);
    TempDirectory dir;
    const QStringList files{u"a.mp3"_s, u"b.mp3"_s, u"c.mp3"_s, u"d.mp3"_s, u"e.mp3"_s};
    dir.writeAll(files);
    StubWorkLists lists(dir.path());
    lists.setNamesText(u"v.mp3\nw.mp3\nx.mp3\nY.mp3\nz.mp3"_s);
    // The batch's journal as it was first written, with the marks of every rename, as the
    // program leaves them when it is killed before settling the batch.
    FillingStore store(services.store().pathOf({}));
    const SteadyClock clock;
    ScriptedDialogs batch;
    renameBatch(lists, batch, platform::Services{newTimes, store, clock});
    const QByteArray id = JournalHistory::batchIds(services.store()).last();
    services.store().remove(RenameJournal::unfinishedName(id));
    const QString marksPath =
        QFile::decodeName(services.store().pathOf(RenameJournal::marksName(id)));
    QFile marks(marksPath);
    QVERIFY(marks.open(QIODevice::ReadWrite));
    const QByteArray written = marks.readAll();
    // The header line and two records of the pairs' identities after their renames.
    const qsizetype cut = written.indexOf(';', written.indexOf(';') + 1) + 1;
    QVERIFY(cut > 0 && written.count(';') == 5);
    QVERIFY(marks.resize(cut));
    marks.close();
    if (replaced) {
        dir.write(u"x.mp3.old"_s, "c.mp3");
        setModified(dir.filePath(u"x.mp3.old"_s), 981173106);
        QFile::remove(dir.filePath(u"x.mp3"_s));
        QVERIFY(QFile::rename(dir.filePath(u"x.mp3.old"_s), dir.filePath(u"x.mp3"_s)));
    }

    ScriptedDialogs start;
    start.askAnswer = yes;
    recoverInterruptedRenames(start, services);
    QCOMPARE(start.shown.first().kind, Kind::Ask);
    QCOMPARE(start.shown.first().informative, u"Переименовано файлов: 5 из 5"_s);
    if (replaced) {
        QCOMPARE(start.shown.last(),
                 (ScriptedDialogs::Shown{
                     Kind::Warning,
                     u"Отмена завершена с ошибками. Прежние имена возвращены файлам: 4 из 5."_s,
                     u"Файлов, оставленных как есть: 1. Их список — в подробностях."_s,
                     u"x.mp3 → c.mp3: Файл заменён другим после переименования"_s}));
        QCOMPARE(dir.traced(), (QStringList{u"a.mp3<-a.mp3"_s, u"b.mp3<-b.mp3"_s, u"d.mp3<-d.mp3"_s,
                                            u"e.mp3<-e.mp3"_s, u"x.mp3<-c.mp3"_s}));
        return;
    }
    if (yes) {
        QCOMPARE(
            start.shown.last(),
            (ScriptedDialogs::Shown{Kind::Information, u"Прежние имена возвращены. Файлов: 5."_s}));
    } else {
        QCOMPARE(start.shown.size(), 1);
        QCOMPARE(dir.entries(),
                 (QStringList{u"Y.mp3"_s, u"v.mp3"_s, u"w.mp3"_s, u"x.mp3"_s, u"z.mp3"_s}));
        ScriptedDialogs undo;
        undoLastRename(lists, undo, services);
        QCOMPARE(undo.texts(), (QStringList{u"Вернуть файлам прежние имена?"_s,
                                            u"Прежние имена возвращены. Файлов: 5."_s}));
    }
    QCOMPARE(dir.traced(), (QStringList{u"a.mp3<-a.mp3"_s, u"b.mp3<-b.mp3"_s, u"c.mp3<-c.mp3"_s,
                                        u"d.mp3<-d.mp3"_s, u"e.mp3<-e.mp3"_s}));
}

// The first rename fails as on a read-only disk: the undo stops there, and its closing box
// counts the files that waited too.
void TestUndoRename::undoStoppedByAReadOnlyDiskCountsTheFilesThatWaited()
{
    TempDirectory dir;
    dir.writeAll({u"a.mp3"_s, u"b.mp3"_s, u"c.mp3"_s, u"d.mp3"_s, u"e.mp3"_s});
    StubWorkLists lists(dir.path());
    renameAll(lists, u"v.mp3\nw.mp3\nx.mp3\ny.mp3\nz.mp3"_s);
    const ReadOnlyDisk readOnly;
    TestServices services(readOnly);
    const SteadyClock clock;

    ScriptedDialogs dialogs;
    undoLastRename(lists, dialogs, platform::Services{readOnly, testServices().store(), clock});
    QCOMPARE(
        dialogs.texts(),
        (QStringList{u"Вернуть файлам прежние имена?"_s, u"Не могу переименовать файл!"_s,
                     u"Отмена завершена с ошибками. Прежние имена возвращены файлам: 0 из 5."_s}));
    // Still to be undone, once the disk can be written again.
    QVERIFY(canUndoRename(testServices().store()));
}

void TestUndoRename::replacedFileCanBeTriedAgainOrLeftAsItIs_data()
{
    QTest::addColumn<bool>("retry");
    QTest::newRow("the file put back, tried again") << true;
    QTest::newRow("left as it is: the batch before comes next") << false;
}

// Another file stands under a new name of the last batch; the undo's closing box offers to
// try again. The user puts the batch's file back meanwhile, and it goes back too; or leaves
// things as they are, which settles the batch, so that the next undo takes the batch before.
void TestUndoRename::replacedFileCanBeTriedAgainOrLeftAsItIs()
{
    QFETCH(bool, retry);
    TempDirectory first;
    first.writeAll({u"a.mp3"_s});
    TempDirectory second;
    second.writeAll({u"b.mp3"_s, u"c.mp3"_s});
    StubWorkLists lists(first.path());
    renameAll(lists, u"x.mp3"_s);
    lists.setDirectory(second.path());
    renameAll(lists, u"y.mp3\nz.mp3"_s);
    QVERIFY(QFile::rename(second.filePath(u"y.mp3"_s), second.filePath(u"y.mp3.aside"_s)));
    second.write(u"y.mp3"_s, "another");

    RetryingDialogs dialogs;
    dialogs.retries = retry ? 1 : 0;
    dialogs.hook = [&] {
        if (!retry)
            return;
        QVERIFY(QFile::remove(second.filePath(u"y.mp3"_s)));
        QVERIFY(QFile::rename(second.filePath(u"y.mp3.aside"_s), second.filePath(u"y.mp3"_s)));
    };
    undoLastRename(lists, dialogs, testServices());
    QCOMPARE(dialogs.shown.at(1),
             (ScriptedDialogs::Shown{
                 Kind::RetryOrKeep, u"Не удалось вернуть файлов: 1"_s,
                 u"Отмена завершена с ошибками. Прежние имена возвращены файлам: 1 из 2."_s,
                 u"y.mp3 → b.mp3: Файл заменён другим после переименования"_s}));
    if (retry) {
        QCOMPARE(dialogs.shown.size(), 3);
        QCOMPARE(
            dialogs.shown.last(),
            (ScriptedDialogs::Shown{Kind::Information, u"Прежние имена возвращены. Файлов: 1."_s}));
        QCOMPARE(second.traced(), (QStringList{u"b.mp3<-b.mp3"_s, u"c.mp3<-c.mp3"_s}));
    } else {
        QCOMPARE(dialogs.shown.size(), 2);
        QCOMPARE(second.traced(),
                 (QStringList{u"c.mp3<-c.mp3"_s, u"y.mp3<-another"_s, u"y.mp3.aside<-b.mp3"_s}));
    }
    // Either way the batch is settled: the next undo takes the one before it.
    ScriptedDialogs next;
    undoLastRename(lists, next, testServices());
    QCOMPARE(next.texts(), (QStringList{u"Вернуть файлам прежние имена?"_s,
                                        u"Прежние имена возвращены. Файлов: 1."_s}));
    QVERIFY(next.shown.first().informative.startsWith(u"Папка: "_s + first.path() + u'\n'));
    QCOMPARE(first.traced(), QStringList{u"a.mp3<-a.mp3"_s});
}

// Runs the tests with a QCoreApplication, so no display is needed; the scripted dialogs take the
// place of real boxes. The moc output is included after it because the class with Q_OBJECT is
// declared in a source file and not in a header.
QTEST_GUILESS_MAIN(TestUndoRename)
#include "tst_undorename.moc"
