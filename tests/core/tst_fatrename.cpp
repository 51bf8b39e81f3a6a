#include "core/base/messages.h"
#include "core/journal/journalhistory.h"
#include "core/journal/renamejournal.h"
#include "core/platform/posixfilestore.h"
#include "core/rename/batchrename.h"
#include "core/undo/recovery.h"
#include "core/undo/undorename.h"
#include "tests/support/killedbatch.h"
#include "tests/support/mixedbatch.h"
#include "tests/support/scripteddialogs.h"
#include "tests/support/stubworklists.h"
#include "tests/support/testservices.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <sys/time.h>

using namespace Qt::StringLiterals;

// The journal and the settings go to fresh folders of this run.

namespace {
constexpr int killedFiles = 300;

QString oldName(int i)
{
    return u"f%1.mp3"_s.arg(i, 3, 10, QLatin1Char('0'));
}
// Letter-case changes, swaps, rotations and chains (mixedbatch.h).
QString newName(int i)
{
    return mixedBatchName(
        i, oldName, [](int j) { return u"renamed %1.mp3"_s.arg(j, 3, 10, QLatin1Char('0')); });
}

// The killed child's names, by position.
QStringList killedBatchNames(const QList<ListedFile> &)
{
    QStringList names;
    for (int i = 0; i < killedFiles; ++i)
        names.append(newName(i));
    return names;
}

// Makes the newest journal one of a batch killed before any of its marks reached the disk:
// the journal as it was written before the first rename.
void markInterrupted()
{
    std::optional<RenameJournal> journal = testServices().newestJournal();
    QVERIFY(journal);
    journal->state = RenameJournal::State::Running;
    for (RenameJournal::Pair &pair : journal->pairs) {
        pair.outcome = RenameJournal::PairOutcome::Unknown;
        pair.renamedIdentity.reset();
    }
    QVERIFY(journal->save(testServices().store()).ok());
    auto marks = testServices().store().startAppending(RenameJournal::marksName(journal->batchId));
    QVERIFY(marks.ok() && marks.value()->append(journal->batchId + '\n').ok());
}

// Waits for the next of FAT's two-second steps of time, so that what is renamed from now on
// gets another time than what was renamed before.
void waitForTheNextTimeStep()
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    QThread::msleep(unsigned(2000 - now % 2000 + 50));
}

// Sets a file's times to long ago (both at once: fusefat ignores a change of the
// modification time alone), so that a rename's new time shows.
void makeOld(const QString &path)
{
    const timeval longAgo[2] = {{981173106, 0}, {981173106, 0}};
    QCOMPARE(::utimes(QFile::encodeName(path).constData(), longAgo), 0);
}
} // namespace

// Renames on a real FAT file system, which does not tell letter case apart: a FAT image
// mounted through FUSE. Where that cannot be done here the suite says why and skips.
class TestFatRename : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void caseOnlyChangeTakes();
    void renamesAreUndone();
    void noRenameReplacesAFile_data();
    void noRenameReplacesAFile();
    void namesThatGoRoundAreRenamedAndUndone_data();
    void namesThatGoRoundAreRenamedAndUndone();
    void refusedNameKeepsTheFile_data();
    void refusedNameKeepsTheFile();
    void undoGoesBackBatchByBatch_data();
    void undoGoesBackBatchByBatch();
    void letterCaseChangeCutShortComesOutOfItsTemporaryName_data();
    void letterCaseChangeCutShortComesOutOfItsTemporaryName();
    void killedBatchIsRecovered_data();
    void killedBatchIsRecovered();

private:
    QString tool(const QString &name) const;
    bool isMounted() const;
    void write(const QString &name);
    QStringList entries() const;

    QTemporaryDir m_work;
    QString m_mountPoint;
    QString m_unmount;
};

QString TestFatRename::tool(const QString &name) const
{
    return QStandardPaths::findExecutable(name,
                                          {u"/usr/local/sbin"_s, u"/usr/local/bin"_s,
                                           u"/usr/sbin"_s, u"/usr/bin"_s, u"/sbin"_s, u"/bin"_s});
}

bool TestFatRename::isMounted() const
{
    QFile mounts(u"/proc/self/mounts"_s);
    if (!mounts.open(QIODevice::ReadOnly))
        return false;
    return mounts.readAll().contains(" " + QFile::encodeName(m_mountPoint) + " ");
}

void TestFatRename::initTestCase()
{
    const QString mkfs = tool(u"mkfs.vfat"_s);
    const QString fusefat = tool(u"fusefat"_s);
    m_unmount = tool(u"fusermount3"_s);
    if (m_unmount.isEmpty())
        m_unmount = tool(u"fusermount"_s);
    if (mkfs.isEmpty() || fusefat.isEmpty() || m_unmount.isEmpty())
        QSKIP("needs mkfs.vfat (dosfstools), fusefat and fusermount (fuse)");
    if (!QFileInfo(u"/dev/fuse"_s).isWritable())
        QSKIP("/dev/fuse is missing or not writable: FUSE is not available here");

    QVERIFY(m_work.isValid());
    const QString image = m_work.filePath(u"fat.img"_s);
    m_mountPoint = m_work.filePath(u"mnt"_s);
    QFile imageFile(image);
    QVERIFY(imageFile.open(QIODevice::WriteOnly) && imageFile.resize(8 * 1024 * 1024));
    imageFile.close();
    QVERIFY(QDir().mkpath(m_mountPoint));
    // Room for 4,096 entries in the root folder, where the batches below run: in a folder
    // below it fusefat loses files whose rename goes through a long name, a fault of its
    // own (plain renames from a shell show it).
    QCOMPARE(QProcess::execute(mkfs, {u"-n"_s, u"KOLVANE"_s, u"-r"_s, u"4096"_s, image}), 0);
    const int mounted = QProcess::execute(fusefat, {u"-o"_s, u"rw+"_s, image, m_mountPoint});
    if (mounted != 0 || !isMounted())
        QSKIP("fusefat could not mount the image (no FUSE permission here?)");
}

void TestFatRename::init()
{
    if (m_mountPoint.isEmpty())
        QSKIP("no FAT file system mounted");
    QDir mount(m_mountPoint);
    for (const QString &name : mount.entryList(QDir::Files | QDir::Hidden))
        QVERIFY(mount.remove(name));
    testServices().clearJournals();
}

void TestFatRename::cleanupTestCase()
{
    // Again for a while: a statfs of another process (a drive list asks every mount) keeps
    // the mount busy for a moment.
    for (int attempt = 0; attempt < 100 && !m_mountPoint.isEmpty() && isMounted(); ++attempt) {
        if (QProcess::execute(m_unmount, {u"-u"_s, u"-q"_s, m_mountPoint}) != 0)
            QThread::msleep(50);
    }
}

void TestFatRename::write(const QString &name)
{
    QFile file(QDir(m_mountPoint).filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(name.toUtf8());
}

QStringList TestFatRename::entries() const
{
    QStringList result;
    QDir mount(m_mountPoint);
    for (const QString &name : mount.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        QFile file(mount.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            result.append(name + u"<-"_s + QString::fromUtf8(file.readAll()));
    }
    return result;
}

void TestFatRename::caseOnlyChangeTakes()
{
    write(u"song.mp3"_s);
    write(u"other.mp3"_s);
    StubWorkLists lists(m_mountPoint);
    QCOMPARE(lists.files(), (QStringList{u"other.mp3"_s, u"song.mp3"_s}));
    lists.setNamesText(u"other.mp3\nSong.MP3"_s);
    ScriptedDialogs dialogs;

    renameBatch(lists, dialogs, testServices());

    QCOMPARE(dialogs.errors(), QStringList());
    QCOMPARE(entries(), (QStringList{u"Song.MP3<-song.mp3"_s, u"other.mp3<-other.mp3"_s}));
    QCOMPARE(lists.files(), (QStringList{u"other.mp3"_s, u"Song.MP3"_s}));
}

// The FUSE driver gives a renamed file the time of the rename: files written long ago
// show that the undo still knows them for the ones the batch renamed.
void TestFatRename::renamesAreUndone()
{
    // Names of their own: fusefat will not create a file whose other-case twin was just
    // removed by the previous test.
    for (const QString &name : {u"other.mp3"_s, u"track.mp3"_s}) {
        write(name);
        makeOld(QDir(m_mountPoint).filePath(name));
    }
    StubWorkLists lists(m_mountPoint);
    lists.setNamesText(u"else.mp3\nTrack.MP3"_s);
    ScriptedDialogs dialogs;
    renameBatch(lists, dialogs, testServices());
    QCOMPARE(entries(), (QStringList{u"Track.MP3<-track.mp3"_s, u"else.mp3<-other.mp3"_s}));

    undoLastRename(lists, dialogs, testServices());
    QCOMPARE(dialogs.errors(), QStringList());
    QCOMPARE(dialogs.shown.last().kind, ScriptedDialogs::Kind::Information);
    QCOMPARE(entries(), (QStringList{u"other.mp3<-other.mp3"_s, u"track.mp3<-track.mp3"_s}));
}

void TestFatRename::noRenameReplacesAFile_data()
{
    QTest::addColumn<QString>("names");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QStringList>("boxes");
    // FAT takes B.MP3 for b.mp3: a file that keeps its name keeps it, which the question
    // knows; one that moves on first gives it up.
    QTest::newRow("another file's name in other case")
        << u"B.MP3\nb.mp3"_s << QStringList{u"a.mp3<-a.mp3"_s, u"b.mp3<-b.mp3"_s}
        << QStringList{u"Переименование невозможно."_s};
    QTest::newRow("a chain in other letter case")
        << u"B.MP3\nc.mp3"_s << QStringList{u"B.MP3<-a.mp3"_s, u"c.mp3<-b.mp3"_s}
        << QStringList{Messages::confirmRename(), u"Переименование успешно завершено!"_s};
}

void TestFatRename::noRenameReplacesAFile()
{
    QFETCH(QString, names);
    QFETCH(QStringList, after);
    QFETCH(QStringList, boxes);
    write(u"a.mp3"_s);
    write(u"b.mp3"_s);
    StubWorkLists lists(m_mountPoint);
    lists.setNamesText(names);
    ScriptedDialogs dialogs;

    renameBatch(lists, dialogs, testServices());

    QCOMPARE(dialogs.texts(), boxes);
    QCOMPARE(entries(), after);
}

void TestFatRename::namesThatGoRoundAreRenamedAndUndone_data()
{
    // Names of their own in each row (see renamesAreUndone).
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("a swap") << QStringList{u"A.mp3"_s, u"B.mp3"_s}
                            << QStringList{u"B.mp3"_s, u"A.mp3"_s};
    QTest::newRow("a swap in other letter case")
        << QStringList{u"c.mp3"_s, u"d.mp3"_s} << QStringList{u"D.MP3"_s, u"C.MP3"_s};
    QTest::newRow("a three-file rotation") << QStringList{u"e.mp3"_s, u"f.mp3"_s, u"g.mp3"_s}
                                           << QStringList{u"f.mp3"_s, u"g.mp3"_s, u"e.mp3"_s};
    QTest::newRow("a chain of five")
        << QStringList{u"h.mp3"_s, u"i.mp3"_s, u"j.mp3"_s, u"k.mp3"_s, u"l.mp3"_s}
        << QStringList{u"i.mp3"_s, u"j.mp3"_s, u"k.mp3"_s, u"l.mp3"_s, u"m.mp3"_s};
}

// Where a new name is another file's of the batch, that file moves on first, and names that
// go round pass through a temporary name; the journal knows every pair, and the undo takes
// them back the same way, each rename giving the files a new time.
void TestFatRename::namesThatGoRoundAreRenamedAndUndone()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, names);
    QStringList before;
    QStringList renamed;
    for (qsizetype i = 0; i < files.size(); ++i) {
        write(files.at(i));
        makeOld(QDir(m_mountPoint).filePath(files.at(i)));
        before.append(files.at(i) + u"<-"_s + files.at(i));
        renamed.append(names.at(i) + u"<-"_s + files.at(i));
    }
    const auto sorted = [](QStringList list) {
        list.sort();
        return list;
    };
    StubWorkLists lists(m_mountPoint);
    QCOMPARE(lists.files(), files);
    lists.setNamesText(names.join(u'\n'));
    ScriptedDialogs batch;
    renameBatch(lists, batch, testServices());
    QCOMPARE(batch.texts(),
             (QStringList{Messages::confirmRename(), u"Переименование успешно завершено!"_s}));
    QCOMPARE(sorted(entries()), sorted(renamed));
    const std::optional<RenameJournal> journal = testServices().newestJournal();
    QVERIFY(journal);
    QCOMPARE(journal->countOutcome(RenameJournal::PairOutcome::Done), files.size());

    waitForTheNextTimeStep();
    ScriptedDialogs undo;
    undoLastRename(lists, undo, testServices());
    QCOMPARE(undo.texts(),
             (QStringList{u"Вернуть файлам прежние имена?"_s,
                          u"Прежние имена возвращены. Файлов: %1."_s.arg(files.size())}));
    QCOMPARE(sorted(entries()), sorted(before));
}

void TestFatRename::refusedNameKeepsTheFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("question mark") << u"Who?.mp3"_s;
    QTest::newRow("colon") << u"Live: 1983.mp3"_s;
    QTest::newRow("quotes") << u"\"Live\".mp3"_s;
    QTest::newRow("trailing dot") << u"a.mp3."_s;
}

// FAT refuses these names; the FUSE driver, refusing, would also drop the file from the
// folder. The rename is refused before it is tried: the file stays under its old name.
void TestFatRename::refusedNameKeepsTheFile()
{
    QFETCH(QString, name);
    write(u"a.mp3"_s);
    write(u"b.mp3"_s);
    StubWorkLists lists(m_mountPoint);
    lists.setNamesText(name + u"\nc.mp3"_s);
    ScriptedDialogs dialogs;

    renameBatch(lists, dialogs, testServices());

    QCOMPARE(dialogs.errors(), QStringList{u"Не могу переименовать файл!"_s});
    QCOMPARE(entries(), (QStringList{u"a.mp3<-a.mp3"_s, u"c.mp3<-b.mp3"_s}));
}

void TestFatRename::undoGoesBackBatchByBatch_data()
{
    QTest::addColumn<int>("batches");
    QTest::newRow("two batches") << 2;
    QTest::newRow("three batches") << 3;
}

// Batches over the same files, one a letter-case change, each rename giving the files a
// new time; undone newest first, each gives back the names of the one before.
void TestFatRename::undoGoesBackBatchByBatch()
{
    QFETCH(int, batches);
    const QStringList first{u"a.mp3"_s, u"b.mp3"_s, u"c.mp3"_s};
    for (const QString &name : first) {
        write(name);
        makeOld(QDir(m_mountPoint).filePath(name));
    }
    StubWorkLists lists(m_mountPoint);
    const QStringList names[3] = {{u"1 a.mp3"_s, u"1 b.mp3"_s, u"1 c.mp3"_s},
                                  {u"1 A.mp3"_s, u"2 b.mp3"_s, u"2 c.mp3"_s},
                                  {u"3 a.mp3"_s, u"3 b.mp3"_s, u"3 c.mp3"_s}};
    const auto traced = [&](const QStringList &shown) {
        QStringList result;
        for (int i = 0; i < 3; ++i)
            result.append(shown.at(i) + u"<-"_s + first.at(i));
        result.sort();
        return result;
    };
    for (int batch = 0; batch < batches; ++batch) {
        if (batch > 0)
            waitForTheNextTimeStep();
        lists.setNamesText(names[batch].join(u'\n'));
        ScriptedDialogs dialogs;
        renameBatch(lists, dialogs, testServices());
        QCOMPARE(dialogs.shown.last().text, u"Переименование успешно завершено!"_s);
        QCOMPARE(entries(), traced(names[batch]));
    }
    for (int batch = batches - 1; batch >= 0; --batch) {
        waitForTheNextTimeStep();
        ScriptedDialogs dialogs;
        undoLastRename(lists, dialogs, testServices());
        QCOMPARE(dialogs.texts(), (QStringList{u"Вернуть файлам прежние имена?"_s,
                                               u"Прежние имена возвращены. Файлов: 3."_s}));
        QCOMPARE(entries(), traced(batch == 0 ? first : names[batch - 1]));
    }
    QVERIFY(!canUndoRename(testServices().store()));
}

void TestFatRename::letterCaseChangeCutShortComesOutOfItsTemporaryName_data()
{
    // Names of their own in each row (see renamesAreUndone).
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<bool>("inTheUndo");
    QTest::addColumn<bool>("yes");
    QTest::newRow("the batch cut short, yes: both back") << u"a"_s << false << true;
    QTest::newRow("the batch cut short, no: on to the new spelling") << u"b"_s << false << false;
    QTest::newRow("its undo cut short, yes: both back") << u"c"_s << true << true;
}

// Killed between the two steps of a letter-case change, that of the batch (before any of
// its marks reached the disk) or that of its undo: the file under the batch's temporary
// name, with the time of that rename, is the batch's.
void TestFatRename::letterCaseChangeCutShortComesOutOfItsTemporaryName()
{
    QFETCH(QString, prefix);
    QFETCH(bool, inTheUndo);
    QFETCH(bool, yes);
    const QString one = prefix + u"one.mp3"_s;
    const QString two = prefix + u"two.mp3"_s;
    const QString renamed = prefix + u"new.mp3"_s;
    for (const QString &name : {one, two}) {
        write(name);
        makeOld(QDir(m_mountPoint).filePath(name));
    }
    StubWorkLists lists(m_mountPoint);
    lists.setNamesText(renamed + u'\n' + two.toUpper());
    ScriptedDialogs batch;
    renameBatch(lists, batch, testServices());
    std::optional<RenameJournal> journal = testServices().newestJournal();
    QVERIFY(journal);
    const QString temporary = QFile::decodeName(journal->pairs.at(1).temporaryName);
    if (inTheUndo) {
        // The undo had marked itself as under way, and its first step of the letter-case
        // change comes at another time than the batch's renames.
        journal->state = RenameJournal::State::Undoing;
        QVERIFY(journal->save(testServices().store()).ok());
        auto marks =
            testServices().store().startAppending(RenameJournal::marksName(journal->batchId));
        QVERIFY(marks.ok() && marks.value()->append(journal->batchId + '\n').ok());
        waitForTheNextTimeStep();
    } else {
        markInterrupted();
    }
    QVERIFY(QFile::rename(QDir(m_mountPoint).filePath(two.toUpper()),
                          QDir(m_mountPoint).filePath(temporary)));

    ScriptedDialogs start;
    start.askAnswer = yes;
    recoverInterruptedRenames(start, testServices());
    QCOMPARE(start.shown.first().informative,
             inTheUndo ? u"Переименовано файлов: 2 из 2"_s : u"Переименовано файлов: 1 из 2"_s);
    QCOMPARE(start.errors(), QStringList());
    QStringList after = yes ? QStringList{one + u"<-"_s + one, two + u"<-"_s + two}
                            : QStringList{renamed + u"<-"_s + one, two.toUpper() + u"<-"_s + two};
    after.sort();
    QCOMPARE(entries(), after);
}

void TestFatRename::killedBatchIsRecovered_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<bool>("yes");
    // More runs for a longer check, as many as the variable says.
    const int runs = qMax(2, qEnvironmentVariableIntValue("KOLVANE_FAT_KILL_RUNS"));
    for (quint32 seed = 1; seed <= quint32(runs); ++seed)
        QTest::addRow("seed %u, %s", seed, seed % 2 ? "yes" : "no") << seed << (seed % 2 == 1);
}

// A batch of 300 files, letter-case changes, swaps, rotations and chains among them, killed with
// SIGKILL at a random moment of its renames (fixed seeds) and offered at the next start. Yes gives
// every file its old name back; No leaves each under its old or its new name, none under a
// temporary one, and the undo then gives every file back.
void TestFatRename::killedBatchIsRecovered()
{
    QFETCH(quint32, seed);
    QFETCH(bool, yes);
    QRandomGenerator random(seed);
    platform::FileStore &store = testServices().store();
    QVERIFY(store.makeFolder().ok());
    QStringList before;
    for (int i = 0; i < killedFiles; ++i) {
        write(oldName(i));
        before.append(oldName(i) + u"<-"_s + oldName(i));
    }

    QProcess child;
    QVERIFY(startBatchToBeKilled(child, m_mountPoint, store));
    // Killed once the batch is under way (its marks are there), after a random wait within
    // the time its renames take on this driver (some 2.5 s for all).
    QDeadlineTimer deadline(20000);
    while (JournalHistory::markedBatchIds(store).value().isEmpty() && !deadline.hasExpired())
        QThread::usleep(200);
    QThread::msleep(random.bounded(2400));
    child.kill();
    QVERIFY(child.waitForFinished());

    const QList<QByteArray> ids = JournalHistory::batchIds(store);
    QCOMPARE(ids.size(), 1);
    const bool cutShort =
        RenameJournal::savedState(store, ids.first()) == RenameJournal::State::Running;
    ScriptedDialogs start;
    start.askAnswer = yes;
    recoverInterruptedRenames(start, testServices());
    QCOMPARE(start.errors(), QStringList());
    qInfo("cut short: %s %s", cutShort ? "yes" : "no",
          start.shown.isEmpty() ? "" : qPrintable(start.shown.first().informative));
    const QStringList after = entries();
    for (const QString &entry : after)
        QVERIFY2(!entry.startsWith(u".kolvane-rename-"_s), qPrintable(entry));
    QCOMPARE(after.size(), killedFiles);
    if (!cutShort || !yes) {
        for (int i = 0; i < killedFiles; ++i) {
            const bool underOld = after.contains(oldName(i) + u"<-"_s + oldName(i));
            const bool underNew = after.contains(newName(i) + u"<-"_s + oldName(i));
            QVERIFY2(underOld != underNew, qPrintable(oldName(i)));
        }
        // Kept as it is: the undo gives every file back.
        StubWorkLists lists(m_mountPoint);
        ScriptedDialogs undo;
        undoLastRename(lists, undo, testServices());
        QVERIFY2(undo.shown.isEmpty() ||
                     undo.shown.last().kind == ScriptedDialogs::Kind::Information,
                 qPrintable(undo.texts().join(u" | "_s)));
    }
    QCOMPARE(entries(), before);
}

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    if (isBatchToBeKilled(argc, argv))
        return runBatchToBeKilled(argv, killedBatchNames);
    TestFatRename test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_fatrename.moc"
