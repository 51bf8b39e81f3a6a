#include "core/journal/journalhistory.h"
#include "core/journal/renamejournal.h"
#include "core/platform/posixfilestore.h"
#include "core/platform/posixfilesystem.h"
#include "core/platform/services.h"
#include "core/rename/batchrename.h"
#include "core/undo/recovery.h"
#include "core/undo/undorename.h"
#include "tests/support/scripteddialogs.h"
#include "tests/support/stubworklists.h"
#include "tests/support/tempdirectory.h"
#include "tests/support/testservices.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <ctime>
#include <functional>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

using namespace Qt::StringLiterals;
using Kind = ScriptedDialogs::Kind;
using Shown = ScriptedDialogs::Shown;
using namespace std::chrono_literals;

namespace {

// A clock whose wall time a test sets, so that a batch's time reads the same in every run.
// Later than any batch the suite runs on the real clock: a process's batch ids only grow.
class SetWallClock : public Clock {
public:
    TimePoint now() const override { return std::chrono::steady_clock::now(); }
    std::chrono::system_clock::time_point wallNow() const override { return when; }

    // 1 March 2031, 12:00:00 UTC, plus the minutes given.
    void setMinutes(int minutes)
    {
        when = std::chrono::system_clock::time_point(std::chrono::seconds(1930132800)) +
               std::chrono::minutes(minutes);
    }
    std::chrono::system_clock::time_point when;
};

// The machine's file system, except that every call on one folder can be held, as a FUSE
// mount whose daemon stopped holds it, until released; and every call made on the thread
// that made this object is counted. Lives as long as the suite: a look let go may still be
// inside it.
class HoldingFileSystem : public platform::PosixFileSystem {
public:
    using PosixFileSystem::PosixFileSystem;

    void hold(const QByteArray &folder)
    {
        const std::lock_guard lock(m_mutex);
        m_held = folder;
    }
    // Lets the held calls go on, and waits until every call has ended.
    void release()
    {
        std::unique_lock lock(m_mutex);
        m_held.clear();
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_inside == 0; });
    }
    // How many calls were held: those waiting now.
    int waiting() const
    {
        const std::lock_guard lock(m_mutex);
        return m_waiting;
    }
    int callsOnOwnThread() const { return m_onOwnThread; }
    // The next reading of folder pauses for pause after its first entry, as a large folder
    // on a slow disk that has answered takes its time.
    void slowDown(const QByteArray &folder, std::chrono::milliseconds pause)
    {
        const std::lock_guard lock(m_mutex);
        m_slow = folder;
        m_pause = pause;
    }

    Outcome<void> readDirectory(const QByteArray &path, const EntryFilter &wanted,
                                const EntrySink &add) const override
    {
        const Call call(*this, path);
        std::chrono::milliseconds pause{0};
        {
            const std::lock_guard lock(m_mutex);
            if (path == m_slow) {
                pause = m_pause;
                m_slow.clear();
            }
        }
        bool first = true;
        return PosixFileSystem::readDirectory(
            path,
            [&](QByteArrayView name) {
                const bool taken = wanted(name);
                if (std::exchange(first, false))
                    std::this_thread::sleep_for(pause);
                return taken;
            },
            add);
    }
    platform::DirectoryHandle openDirectory(const QByteArray &path) const override
    {
        const Call call(*this, path);
        return PosixFileSystem::openDirectory(path);
    }
    Outcome<QByteArray> fileSystemType(const QByteArray &path) const override
    {
        const Call call(*this, path);
        return PosixFileSystem::fileSystemType(path);
    }
    Outcome<platform::EntryStatus> statusOf(const platform::DirectoryHandle &directory,
                                            const QByteArray &name) const override
    {
        const Call call(*this, name);
        return PosixFileSystem::statusOf(directory, name);
    }
    Outcome<void> renameWithoutReplacing(const platform::DirectoryHandle &directory,
                                         const QByteArray &from,
                                         const QByteArray &to) const override
    {
        const Call call(*this, from);
        return PosixFileSystem::renameWithoutReplacing(directory, from, to);
    }

private:
    // One call: counted, and held while its path lies in the held folder.
    class Call {
    public:
        Call(const HoldingFileSystem &fs, const QByteArray &path) : m_fs(fs)
        {
            if (QThread::currentThread() == m_fs.m_thread)
                ++m_fs.m_onOwnThread;
            std::unique_lock lock(m_fs.m_mutex);
            ++m_fs.m_inside;
            const auto isHeld = [&] {
                return !m_fs.m_held.isEmpty() &&
                       (path == m_fs.m_held || path.startsWith(m_fs.m_held + '/'));
            };
            if (isHeld()) {
                ++m_fs.m_waiting;
                m_fs.m_changed.wait(lock, [&] { return !isHeld(); });
                --m_fs.m_waiting;
            }
        }
        ~Call()
        {
            const std::lock_guard lock(m_fs.m_mutex);
            --m_fs.m_inside;
            m_fs.m_changed.notify_all();
        }

    private:
        const HoldingFileSystem &m_fs;
    };

    QThread *const m_thread = QThread::currentThread();
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    QByteArray m_held;
    mutable QByteArray m_slow;
    std::chrono::milliseconds m_pause{0};
    mutable int m_inside = 0;
    mutable int m_waiting = 0;
    mutable std::atomic<int> m_onOwnThread = 0;
};

HoldingFileSystem &holdingFileSystem()
{
    static HoldingFileSystem fileSystem;
    return fileSystem;
}

// Runs a batch the user confirms on the machine's file system, at the clock's time.
void renameAll(StubWorkLists &lists, const QString &names, const Clock &clock)
{
    lists.setNamesText(names);
    ScriptedDialogs dialogs;
    renameBatch(lists, dialogs,
                platform::Services{TestServices::machine(), testServices().store(), clock});
}

// Makes the newest saved journal look like one of a batch the program never finished.
void markInterrupted()
{
    std::optional<RenameJournal> journal = testServices().newestJournal();
    QVERIFY(journal);
    journal->state = RenameJournal::State::Running;
    for (RenameJournal::Pair &pair : journal->pairs)
        pair.outcome = RenameJournal::PairOutcome::Unknown;
    QVERIFY(journal->save(testServices().store()).ok());
    // A batch cut short leaves its marks file, here without a mark.
    auto marks = testServices().store().startAppending(RenameJournal::marksName(journal->batchId));
    QVERIFY(marks.ok() && marks.value()->append(journal->batchId + '\n').ok());
}

// A batch over the one file of folder killed before its first rename: the journal
// written, the file still under its old name.
void interruptBeforeTheFirstRename(const QString &folder, const QString &name, const Clock &clock)
{
    StubWorkLists lists(folder);
    renameAll(lists, u"renamed "_s + name, clock);
    const QDir dir(folder);
    QVERIFY(QFile::rename(dir.filePath(u"renamed "_s + name), dir.filePath(name)));
    markInterrupted();
}

QList<RenameJournal::State> savedStates()
{
    QList<RenameJournal::State> states;
    for (const QByteArray &id : JournalHistory::batchIds(testServices().store()))
        states.append(RenameJournal::savedState(testServices().store(), id).value());
    return states;
}

QString nativePath(const QByteArray &path)
{
    return QDir::toNativeSeparators(QFile::decodeName(path));
}

// A journal of the victim's folder as another user would plant it: an interrupted batch
// whose one pair, taken back, would hide the victim's file under a dot name. Its identity
// is the file's own, so nothing but the journal's trust stops it.
QByteArray plantedJournal(const QByteArray &id, const TempDirectory &victim)
{
    const auto file = TestServices::machine().statusOf(
        platform::DirectoryHandle(), QFile::encodeName(victim.filePath(u"taxes.pdf"_s)));
    if (!file)
        qFatal("no victim file");
    const platform::FileIdentity &identity = file.value().identity;
    return "kolvane-rename-journal 1\nbatch " + id + "\nstate running\nfolder " +
           QFile::encodeName(victim.path()) + "\npairs 1\nD/..hidden-by-attacker/taxes.pdf//" +
           QByteArray::number(identity.device) + ':' + QByteArray::number(identity.inode) + ':' +
           QByteArray::number(identity.size) + ':' + QByteArray::number(identity.modifiedNs) +
           "\nend\n";
}

void writeFile(const QByteArray &path, const QByteArray &bytes, mode_t mode = 0600)
{
    QFile file(QFile::decodeName(path));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
    file.close();
    QCOMPARE(::chmod(path.constData(), mode), 0);
}

QByteArray readFile(const QByteArray &path)
{
    QFile file(QFile::decodeName(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What a row does to the store and its planted files before the start.
struct Planted {
    QByteArray folder;
    QByteArray journal;
    QByteArray marks;
};
using Tamper = std::function<void(Planted &)>;
// A user id that is not the one running the tests.
constexpr uid_t otherUser = 4242;

QString tool(const QString &name)
{
    return QStandardPaths::findExecutable(name,
                                          {u"/usr/local/sbin"_s, u"/usr/local/bin"_s,
                                           u"/usr/sbin"_s, u"/usr/bin"_s, u"/sbin"_s, u"/bin"_s});
}

bool isMounted(const QString &mountPoint)
{
    QFile mounts(u"/proc/self/mounts"_s);
    return mounts.open(QIODevice::ReadOnly) &&
           mounts.readAll().contains(" " + QFile::encodeName(mountPoint) + " ");
}

} // namespace

Q_DECLARE_METATYPE(Tamper)

// Settling at start-up the batches a crash cut short: one question for all of them, none
// for those that renamed nothing, none of it waiting on a folder that does not answer, and
// nothing done after a journal that is not the user's alone.
class TestRecovery : public QObject {
    Q_OBJECT

private slots:
    void init() { testServices().clearJournals(); }
    void interruptedBatchesAreAskedAboutInOneBox_data();
    void interruptedBatchesAreAskedAboutInOneBox();
    void batchesThatRenamedNothingAreSettledWithoutAQuestion();
    void folderThatDoesNotAnswerLeavesItsBatchForALaterStart();
    void folderThatAnswersIsReadToItsEndPastTheDeadline();
    void stoppedFuseDaemonDoesNotHoldTheStart();
    void journalsFolderThatCannotBeReadIsSaidOnce_data();
    void journalsFolderThatCannotBeReadIsSaidOnce();
    void journalNotTheUsersAloneIsNeverActedUpon_data();
    void journalNotTheUsersAloneIsNeverActedUpon();
    void journalsPassedOverAreNamedInOneBox();
    void rotationCutShortGivesEveryFileAName_data();
    void rotationCutShortGivesEveryFileAName();
};

void TestRecovery::interruptedBatchesAreAskedAboutInOneBox_data()
{
    QTest::addColumn<bool>("yes");
    QTest::addColumn<int>("minute"); // when the first batch ran: past 12:00 on 1 March 2031
    QTest::newRow("yes: every batch taken back") << true << 0;
    QTest::newRow("no: every batch kept") << false << 10;
}

void TestRecovery::interruptedBatchesAreAskedAboutInOneBox()
{
    QFETCH(bool, yes);
    QFETCH(int, minute);
    SetWallClock clock;
    TempDirectory first;
    first.writeAll({u"a.mp3"_s, u"b.mp3"_s});
    TempDirectory second;
    second.writeAll({u"c.mp3"_s});
    TempDirectory untouched;
    untouched.writeAll({u"d.mp3"_s});
    StubWorkLists lists(first.path());
    clock.setMinutes(minute);
    renameAll(lists, u"x.mp3\ny.mp3"_s, clock);
    markInterrupted();
    lists.setDirectory(second.path());
    clock.setMinutes(minute + 1);
    renameAll(lists, u"z.mp3"_s, clock);
    markInterrupted();
    clock.setMinutes(minute + 2);
    interruptBeforeTheFirstRename(untouched.path(), u"d.mp3"_s, clock);

    ScriptedDialogs dialogs;
    dialogs.askAnswer = yes;
    QCOMPARE(recoverInterruptedRenames(dialogs, testServices()), QFile::encodeName(second.path()));
    QList<Shown> boxes{
        {Kind::Ask, u"Прерваны прошлые переименования: 2. Вернуть файлам прежние имена во всех?"_s,
         u"«%1», 1 марта 2031, 12:%2:00: переименовано файлов 2 из 2\n"
         u"«%3», 1 марта 2031, 12:%4:00: переименовано файлов 1 из 1"_s.arg(first.path())
             .arg(minute, 2, 10, QLatin1Char('0'))
             .arg(second.path())
             .arg(minute + 1, 2, 10, QLatin1Char('0'))}};
    if (yes)
        boxes.append({Kind::Information, u"Прежние имена возвращены. Файлов: 3."_s});
    QCOMPARE(dialogs.shown, boxes);
    QCOMPARE(first.entries(),
             yes ? (QStringList{u"a.mp3"_s, u"b.mp3"_s}) : (QStringList{u"x.mp3"_s, u"y.mp3"_s}));
    QCOMPARE(second.entries(), yes ? QStringList{u"c.mp3"_s} : QStringList{u"z.mp3"_s});
    QCOMPARE(untouched.entries(), QStringList{u"d.mp3"_s});
    // The batch that renamed nothing leaves nothing behind, as one that ends so does.
    using State = RenameJournal::State;
    QCOMPARE(savedStates(), yes ? (QList<State>{State::Undone, State::Undone})
                                : (QList<State>{State::Finished, State::Finished}));
    QCOMPARE(canUndoRename(testServices().store()), !yes);

    ScriptedDialogs next;
    QCOMPARE(recoverInterruptedRenames(next, testServices()), QByteArray());
    QCOMPARE(next.shown, QList<Shown>());
}

// Many batches killed before they renamed anything ask nothing; a file left under a
// temporary name is a rename, and its batch is asked about.
void TestRecovery::batchesThatRenamedNothingAreSettledWithoutAQuestion()
{
    const SteadyClock clock;
    TempDirectory dir;
    for (int i = 0; i < 20; ++i) {
        const QString folder = QString::number(i);
        QVERIFY(QDir(dir.path()).mkdir(folder));
        dir.write(folder + u"/song.mp3"_s);
        interruptBeforeTheFirstRename(dir.filePath(folder), u"song.mp3"_s, clock);
    }
    ScriptedDialogs quiet;
    QCOMPARE(recoverInterruptedRenames(quiet, testServices()), QByteArray());
    QCOMPARE(quiet.shown, QList<Shown>());
    QCOMPARE(JournalHistory::batchIds(testServices().store()), QList<QByteArray>());
    for (int i = 0; i < 20; ++i)
        QCOMPARE(QDir(dir.filePath(QString::number(i))).entryList(QDir::Files),
                 QStringList{u"song.mp3"_s});

    TempDirectory caseOnly;
    caseOnly.write(u"song.mp3"_s);
    StubWorkLists lists(caseOnly.path());
    renameAll(lists, u"Song.mp3"_s, clock);
    const QByteArray temporary = testServices().newestJournal()->pairs.first().temporaryName;
    QVERIFY(QFile::rename(caseOnly.filePath(u"Song.mp3"_s),
                          caseOnly.filePath(QFile::decodeName(temporary))));
    markInterrupted();
    ScriptedDialogs asked;
    QCOMPARE(recoverInterruptedRenames(asked, testServices()), QFile::encodeName(caseOnly.path()));
    QCOMPARE(asked.shown.first(),
             (Shown{Kind::Ask,
                    u"Прошлое переименование в папке «%1» было прервано. Вернуть файлам прежние "
                    u"имена?"_s.arg(caseOnly.path()),
                    u"Переименовано файлов: 0 из 1"_s}));
    QCOMPARE(caseOnly.traced(), QStringList{u"song.mp3<-song.mp3"_s});
}

// Two batches cut short; the folder of one does not answer. The other is asked about at
// once, the first left for a later start and said in one hint; no look and no rename is
// made on the calling thread, which only waits and keeps the window painted.
void TestRecovery::folderThatDoesNotAnswerLeavesItsBatchForALaterStart()
{
    const SteadyClock clock;
    TempDirectory hanging;
    hanging.writeAll({u"a.mp3"_s});
    TempDirectory answering;
    answering.writeAll({u"b.mp3"_s});
    StubWorkLists lists(hanging.path());
    renameAll(lists, u"x.mp3"_s, clock);
    markInterrupted();
    lists.setDirectory(answering.path());
    renameAll(lists, u"y.mp3"_s, clock);
    markInterrupted();

    HoldingFileSystem &fileSystem = holdingFileSystem();
    fileSystem.hold(QFile::encodeName(hanging.path()));
    const int callsBefore = fileSystem.callsOnOwnThread();
    const platform::Services services{fileSystem, testServices().store(), clock};
    ScriptedDialogs dialogs;
    QCOMPARE(recoverInterruptedRenames(dialogs, services), QFile::encodeName(answering.path()));
    QCOMPARE(dialogs.shown,
             (QList<Shown>{{Kind::Ask,
                            u"Прошлое переименование в папке «%1» было прервано. Вернуть файлам "
                            u"прежние имена?"_s.arg(answering.path()),
                            u"Переименовано файлов: 1 из 1"_s},
                           {Kind::Information, u"Прежние имена возвращены. Файлов: 1."_s}}));
    QCOMPARE(dialogs.hints,
             QStringList{u"Папка «%1» не отвечает: прерванное переименование в "
                         u"ней будет предложено при следующем запуске."_s.arg(hanging.path())});
    QVERIFY(dialogs.keptResponsive > 0);
    QCOMPARE(dialogs.lastProgress, dialogs.progressTotal);
    QCOMPARE(fileSystem.callsOnOwnThread(), callsBefore);
    QCOMPARE(fileSystem.waiting(), 1);
    QCOMPARE(answering.entries(), QStringList{u"b.mp3"_s});
    QCOMPARE(hanging.entries(), QStringList{u"x.mp3"_s});

    // Once it answers again, the next start offers it.
    fileSystem.release();
    ScriptedDialogs next;
    QCOMPARE(recoverInterruptedRenames(next, testServices()), QFile::encodeName(hanging.path()));
    QCOMPARE(next.shown.first().text,
             u"Прошлое переименование в папке «%1» было прервано. Вернуть файлам прежние "
             u"имена?"_s.arg(hanging.path()));
    QCOMPARE(hanging.entries(), QStringList{u"a.mp3"_s});
}

// A folder whose first entries came in time is waited for until it is read, however slow.
void TestRecovery::folderThatAnswersIsReadToItsEndPastTheDeadline()
{
    const SteadyClock clock;
    TempDirectory slow;
    slow.writeAll({u"a.mp3"_s});
    StubWorkLists lists(slow.path());
    renameAll(lists, u"x.mp3"_s, clock);
    markInterrupted();

    HoldingFileSystem &fileSystem = holdingFileSystem();
    fileSystem.slowDown(QFile::encodeName(slow.path()), 600ms);
    ScriptedDialogs dialogs;
    dialogs.askAnswer = false;
    QCOMPARE(recoverInterruptedRenames(dialogs, {fileSystem, testServices().store(), clock}, 200ms),
             QFile::encodeName(slow.path()));
    QCOMPARE(dialogs.hints, QStringList());
    QCOMPARE(dialogs.texts(), QStringList{u"Прошлое переименование в папке «%1» было прервано. "
                                          u"Вернуть файлам прежние имена?"_s.arg(slow.path())});
}

// The same on a real mount that stops answering: a FAT image through FUSE whose daemon is
// stopped (SIGSTOP) after the batch. How long the start took is printed, not asserted.
void TestRecovery::stoppedFuseDaemonDoesNotHoldTheStart()
{
    const QString mkfs = tool(u"mkfs.vfat"_s);
    const QString fusefat = tool(u"fusefat"_s);
    QString unmount = tool(u"fusermount3"_s);
    if (unmount.isEmpty())
        unmount = tool(u"fusermount"_s);
    if (mkfs.isEmpty() || fusefat.isEmpty() || unmount.isEmpty())
        QSKIP("needs mkfs.vfat (dosfstools), fusefat and fusermount (fuse)");
    if (!QFileInfo(u"/dev/fuse"_s).isWritable())
        QSKIP("/dev/fuse is missing or not writable: FUSE is not available here");
    QTemporaryDir work;
    const QString image = work.filePath(u"fat.img"_s);
    const QString mountPoint = work.filePath(u"mnt"_s);
    QFile imageFile(image);
    QVERIFY(imageFile.open(QIODevice::WriteOnly) && imageFile.resize(8 * 1024 * 1024));
    imageFile.close();
    QVERIFY(QDir().mkpath(mountPoint));
    QCOMPARE(QProcess::execute(mkfs, {u"-n"_s, u"KOLVANE"_s, image}), 0);
    // In the foreground, so that this process knows the daemon it stops.
    QProcess daemon;
    daemon.start(fusefat, {u"-f"_s, u"-o"_s, u"rw+"_s, image, mountPoint});
    QVERIFY(daemon.waitForStarted());
    for (int i = 0; i < 200 && !isMounted(mountPoint); ++i)
        QThread::msleep(10);
    if (!isMounted(mountPoint))
        QSKIP("fusefat could not mount the image (no FUSE permission here?)");
    const auto unmountAtEnd = qScopeGuard([&] {
        ::kill(pid_t(daemon.processId()), SIGCONT);
        for (int attempt = 0; attempt < 100 && isMounted(mountPoint); ++attempt) {
            if (QProcess::execute(unmount, {u"-u"_s, u"-q"_s, mountPoint}) != 0)
                QThread::msleep(50);
        }
        daemon.waitForFinished();
    });

    const SteadyClock clock;
    QFile song(QDir(mountPoint).filePath(u"song.mp3"_s));
    QVERIFY(song.open(QIODevice::WriteOnly));
    song.write("song");
    song.close();
    StubWorkLists lists(mountPoint);
    renameAll(lists, u"renamed.mp3"_s, clock);
    markInterrupted();
    QCOMPARE(::kill(pid_t(daemon.processId()), SIGSTOP), 0);

    ScriptedDialogs dialogs;
    QElapsedTimer started;
    started.start();
    QCOMPARE(recoverInterruptedRenames(dialogs, testServices()), QByteArray());
    qInfo("the start settled its batches in %lld ms with the FUSE daemon stopped",
          qlonglong(started.elapsed()));
    QCOMPARE(dialogs.shown, QList<Shown>());
    QCOMPARE(dialogs.hints.size(), 1);
    QVERIFY(dialogs.hints.first().startsWith(u"Папка «%1» не отвечает"_s.arg(mountPoint)));
    QCOMPARE(savedStates(), QList<RenameJournal::State>{RenameJournal::State::Running});
}

void TestRecovery::journalsFolderThatCannotBeReadIsSaidOnce_data()
{
    QTest::addColumn<QString>("instead");
    QTest::addColumn<QString>("reason"); // %1: the folder
    QTest::newRow("a symbolic link in its place")
        << u"link"_s << u"Вместо папки «%1» — символическая ссылка."_s;
    QTest::newRow("a file in its place")
        << u"file"_s << u"Папка «%1»: Часть пути не является папкой"_s;
    QTest::newRow("another user's folder")
        << u"other"_s << u"Папка «%1» принадлежит другому пользователю."_s;
}

// Said once at the start, and why; nothing in it is read, and a batch does not start.
void TestRecovery::journalsFolderThatCannotBeReadIsSaidOnce()
{
    QFETCH(QString, instead);
    QFETCH(QString, reason);
    if (instead == u"other"_s && ::geteuid() != 0)
        QSKIP("only root can give a folder to another user");

    // An interrupted batch in the folder the link leads to: never offered through it.
    TempDirectory music;
    music.writeAll({u"a.mp3"_s});
    StubWorkLists lists(music.path());
    renameAll(lists, u"b.mp3"_s, SteadyClock());
    markInterrupted();
    const QString folder = testServices().storeFolder();
    const QString aside = folder + u".aside"_s;
    QVERIFY(QFile::rename(folder, aside));
    const auto restore = qScopeGuard([&] {
        QFile::remove(folder);
        if (QFileInfo(folder).isDir())
            QVERIFY(QDir(folder).removeRecursively());
        QVERIFY(QFile::rename(aside, folder));
        QCOMPARE(::chown(QFile::encodeName(folder).constData(), ::geteuid(), ::getegid()), 0);
    });
    if (instead == u"link"_s) {
        QVERIFY(QFile::link(aside, folder));
    } else if (instead == u"file"_s) {
        writeFile(QFile::encodeName(folder), "not a folder");
    } else {
        QVERIFY(QFile::rename(aside, folder));
        QVERIFY(QDir().mkpath(aside));
        QCOMPARE(::chown(QFile::encodeName(folder).constData(), otherUser, otherUser), 0);
    }

    ScriptedDialogs start;
    QCOMPARE(recoverInterruptedRenames(start, testServices()), QByteArray());
    QCOMPARE(start.shown, (QList<Shown>{{Kind::Error,
                                         u"Не могу прочитать журналы переименования. Отмена и "
                                         u"восстановление переименований недоступны."_s,
                                         reason.arg(folder)}}));
    QVERIFY(!canUndoRename(testServices().store()));
    ScriptedDialogs batch;
    lists.setNamesText(u"c.mp3"_s);
    renameBatch(lists, batch, testServices());
    QCOMPARE(batch.shown.last().kind, Kind::Error);
    QCOMPARE(batch.shown.last().text,
             u"Не могу записать журнал переименования. Переименование не начато."_s);
    if (instead != u"file"_s)
        QVERIFY2(batch.shown.last().informative.endsWith(reason.arg(folder)),
                 qPrintable(batch.shown.last().informative));
    QCOMPARE(music.entries(), QStringList{u"b.mp3"_s});
}

void TestRecovery::journalNotTheUsersAloneIsNeverActedUpon_data()
{
    QTest::addColumn<Tamper>("tamper");
    QTest::addColumn<bool>("asRoot"); // the row gives files to another user
    // "%1" the journals folder, "%2" the journal, "%3" its marks.
    QTest::addColumn<QString>("reason");
    const auto replace = [](const QByteArray &from, const QByteArray &to) {
        return Tamper([from, to](Planted &planted) {
            writeFile(planted.journal, readFile(planted.journal).replace(from, to));
        });
    };
    const QString damaged = u"Журнал переименования повреждён: %2"_s;
    QTest::newRow("folder opened to all, journal planted by another user")
        << Tamper([](Planted &planted) {
               QCOMPARE(::chmod(planted.folder.constData(), 0777), 0);
               QCOMPARE(::chown(planted.journal.constData(), otherUser, otherUser), 0);
               QCOMPARE(::chown(planted.marks.constData(), otherUser, otherUser), 0);
           })
        << true << u"Файл «%3» принадлежит другому пользователю."_s;
    QTest::newRow("journal of another user") << Tamper([](Planted &planted) {
        QCOMPARE(::chown(planted.journal.constData(), otherUser, otherUser), 0);
    }) << true << u"Файл «%2» принадлежит другому пользователю."_s;
    QTest::newRow("journal others may write")
        << Tamper([](Planted &planted) { QCOMPARE(::chmod(planted.journal.constData(), 0666), 0); })
        << false << u"Файл «%2» могут изменять другие пользователи."_s;
    QTest::newRow("marks the group may write")
        << Tamper([](Planted &planted) { QCOMPARE(::chmod(planted.marks.constData(), 0620), 0); })
        << false << u"Файл «%3» могут изменять другие пользователи."_s;
    QTest::newRow("a pair naming ..")
        << replace("D/..hidden-by-attacker/", "D/../") << false << damaged;
    QTest::newRow("a pair naming / (encoded)")
        << replace("D/..hidden-by-attacker/", "D/%2F/") << false << damaged;
    QTest::newRow("a name holding / (encoded)")
        << replace("D/..hidden-by-attacker/", "D/sub%2Fhidden/") << false << damaged;
    QTest::newRow("a name holding NUL (encoded)")
        << replace("D/..hidden-by-attacker/", "D/a%00b/") << false << damaged;
    QTest::newRow("a temporary name /")
        << replace("taxes.pdf//", "taxes.pdf/%2F/") << false << damaged;
    QTest::newRow("a relative folder") << replace("folder /", "folder ") << false << damaged;
    QTest::newRow("an unclean folder") << replace("\npairs", "/.\npairs") << false << damaged;
}

// A journal another user planted, or one whose names or folder the program never writes:
// whatever the user answers, nothing is renamed, the journal is named in one box and left
// as it is.
void TestRecovery::journalNotTheUsersAloneIsNeverActedUpon()
{
    QFETCH(Tamper, tamper);
    QFETCH(bool, asRoot);
    QFETCH(QString, reason);
    if (asRoot && ::geteuid() != 0)
        QSKIP("only root can give files to another user");

    TempDirectory victim;
    victim.write(u"taxes.pdf"_s);
    // A relative folder in a journal would be taken from here.
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(u"/"_s));
    const auto back = qScopeGuard([&] { QDir::setCurrent(previous); });
    platform::FileStore &store = testServices().store();
    QVERIFY(store.makeFolder().ok());
    const QByteArray id = RenameJournal::begin({}).batchId;
    Planted planted{store.pathOf({}), store.pathOf(RenameJournal::journalName(id)),
                    store.pathOf(RenameJournal::marksName(id))};
    writeFile(planted.journal, plantedJournal(id, victim));
    writeFile(planted.marks, id + '\n');
    tamper(planted);
    const QByteArray journalBytes = readFile(planted.journal);
    const auto restore = qScopeGuard([&] {
        (void)!::chown(planted.journal.constData(), ::geteuid(), ::getegid());
        (void)!::chown(planted.marks.constData(), ::geteuid(), ::getegid());
        ::chmod(planted.folder.constData(), 0700);
    });

    ScriptedDialogs dialogs;
    dialogs.askAnswer = true;
    QCOMPARE(recoverInterruptedRenames(dialogs, testServices()), QByteArray());
    QCOMPARE(dialogs.shown,
             (QList<Shown>{{Kind::Error, u"Не могу прочитать журнал переименования."_s,
                            QString(reason)
                                .replace(u"%1"_s, nativePath(planted.folder))
                                .replace(u"%2"_s, nativePath(planted.journal))
                                .replace(u"%3"_s, nativePath(planted.marks))}}));
    QCOMPARE(victim.traced(), QStringList{u"taxes.pdf<-taxes.pdf"_s});
    QCOMPARE(readFile(planted.journal), journalBytes);
    // The folder is the user's alone again.
    struct stat folder {};
    QCOMPARE(::stat(planted.folder.constData(), &folder), 0);
    QCOMPARE(folder.st_mode & 07777, mode_t(0700));
    ScriptedDialogs undo;
    StubWorkLists lists(victim.path());
    undoLastRename(lists, undo, testServices());
    QCOMPARE(victim.traced(), QStringList{u"taxes.pdf<-taxes.pdf"_s});
}

// Many journals that cannot be read give one box, which lists them, the first ones in its
// text and all of them in its details.
void TestRecovery::journalsPassedOverAreNamedInOneBox()
{
    platform::FileStore &store = testServices().store();
    QVERIFY(store.makeFolder().ok());
    QStringList lines;
    for (int i = 0; i < 12; ++i) {
        const QByteArray id = RenameJournal::begin({}).batchId;
        writeFile(store.pathOf(RenameJournal::journalName(id)), "kolvane-rename-journal 1\n");
        writeFile(store.pathOf(RenameJournal::marksName(id)), id + '\n');
        lines.append(u"Журнал переименования повреждён: "_s +
                     nativePath(store.pathOf(RenameJournal::journalName(id))));
    }
    ScriptedDialogs dialogs;
    recoverInterruptedRenames(dialogs, testServices());
    QCOMPARE(dialogs.shown,
             (QList<Shown>{
                 {Kind::Warning,
                  u"Не могу прочитать журналы переименования: 12. Они пропущены, по "
                  u"ним ничего не переименовано."_s,
                  (lines.first(10) << u"…и ещё 2, весь список — в подробностях."_s).join(u'\n'),
                  lines.join(u'\n')}}));
}

void TestRecovery::rotationCutShortGivesEveryFileAName_data()
{
    QTest::addColumn<int>("renames");
    QTest::addColumn<bool>("lastMarkLost");
    QTest::addColumn<bool>("yes");
    // A rotation of three goes in four renames: its opener to its temporary name, the two
    // others, the opener to its new name. Each is marked as it ends; a kill may come
    // between a rename and its mark.
    for (int renames = 1; renames <= 4; ++renames) {
        for (const bool lost : {false, true}) {
            if (renames == 1 && lost)
                continue; // the first rename marks nothing
            for (const bool yes : {true, false})
                QTest::addRow("%d of 4 renames%s, %s", renames, lost ? ", its mark lost" : "",
                              yes ? "yes" : "no")
                    << renames << lost << yes;
        }
    }
}

// Killed at any point of a rotation, the batch gives every file a name at the next start:
// Yes the old ones; No the new ones, the rotation taken to its end where the opener's names
// are both taken, or the old ones where it had not begun.
void TestRecovery::rotationCutShortGivesEveryFileAName()
{
    QFETCH(int, renames);
    QFETCH(bool, lastMarkLost);
    QFETCH(bool, yes);
    TempDirectory dir;
    dir.writeAll({u"a.mp3"_s, u"b.mp3"_s, u"c.mp3"_s});
    StubWorkLists lists(dir.path());
    renameAll(lists, u"b.mp3\nc.mp3\na.mp3"_s, SteadyClock());
    std::optional<RenameJournal> journal = testServices().newestJournal();
    QVERIFY(journal);
    QCOMPARE(journal->pairs.size(), 3);
    const RenameJournal::Pair &opener = journal->pairs.at(2);
    QVERIFY(RenameJournal::isTemporaryName(opener.temporaryName));
    // The renames in the order the pass made them; those after the kill are taken back.
    const QList<std::pair<QByteArray, QByteArray>> made{
        {opener.oldName, opener.temporaryName},
        {journal->pairs.at(0).oldName, journal->pairs.at(0).newName},
        {journal->pairs.at(1).oldName, journal->pairs.at(1).newName},
        {opener.temporaryName, opener.newName}};
    for (qsizetype k = made.size() - 1; k >= renames; --k)
        QVERIFY(QFile::rename(dir.filePath(QFile::decodeName(made.at(k).second)),
                              dir.filePath(QFile::decodeName(made.at(k).first))));
    // The pairs that ended: the two others after renames 2 and 3, the opener after the 4th.
    const qsizetype ended = renames <= 1 ? 0 : renames - 1;
    journal->state = RenameJournal::State::Running;
    QByteArray marks = journal->batchId + '\n';
    for (qsizetype i = 0; i < journal->pairs.size(); ++i) {
        journal->pairs[i].outcome = RenameJournal::PairOutcome::Unknown;
        if (i < ended - (lastMarkLost ? 1 : 0))
            RenameJournal::appendMark(marks, RenameJournal::PairOutcome::Done);
    }
    QVERIFY(journal->save(testServices().store()).ok());
    {
        auto marksFile =
            testServices().store().startAppending(RenameJournal::marksName(journal->batchId));
        QVERIFY(marksFile.ok() && marksFile.value()->append(marks).ok());
    }

    ScriptedDialogs dialogs;
    dialogs.askAnswer = yes;
    recoverInterruptedRenames(dialogs, testServices());
    QCOMPARE(dialogs.shown.first().informative, u"Переименовано файлов: %1 из 3"_s.arg(ended));
    QCOMPARE(dialogs.errors(), QStringList());
    const bool goneRound = !yes && renames > 1;
    QCOMPARE(dir.traced(),
             goneRound ? (QStringList{u"a.mp3<-c.mp3"_s, u"b.mp3<-a.mp3"_s, u"c.mp3<-b.mp3"_s})
                       : (QStringList{u"a.mp3<-a.mp3"_s, u"b.mp3<-b.mp3"_s, u"c.mp3<-c.mp3"_s}));
    // Kept as it is, the batch is undone as one that ended.
    if (!yes) {
        ScriptedDialogs undo;
        undoLastRename(lists, undo, testServices());
        QCOMPARE(undo.texts(), goneRound ? (QStringList{u"Вернуть файлам прежние имена?"_s,
                                                        u"Прежние имена возвращены. Файлов: 3."_s})
                                         : QStringList());
        QCOMPARE(dir.traced(),
                 (QStringList{u"a.mp3<-a.mp3"_s, u"b.mp3<-b.mp3"_s, u"c.mp3<-c.mp3"_s}));
    }
}

int main(int argc, char *argv[])
{
    // The batches' times read the same wherever the suite runs.
    qputenv("TZ", "UTC");
    ::tzset();
    QCoreApplication application(argc, argv);
    TestRecovery test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_recovery.moc"
