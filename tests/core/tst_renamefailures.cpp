#include "core/base/messages.h"
#include "core/base/outcome.h"
#include "core/journal/renamejournal.h"
#include "core/platform/posixfilestore.h"
#include "core/platform/posixfilesystem.h"
#include "core/rename/batchrename.h"
#include "core/rename/renamefailure.h"
#include "tests/support/scripteddialogs.h"
#include "tests/support/stubworklists.h"
#include "tests/support/tempdirectory.h"
#include "tests/support/testservices.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <optional>
#include <unistd.h>

using namespace Qt::StringLiterals;
using Kind = ScriptedDialogs::Kind;
using Shown = ScriptedDialogs::Shown;

namespace {
// Kept in sorted order, since several tests compare it directly with dir.entries() to show that
// nothing was renamed.
const QStringList abc{u"a.mp3"_s, u"b.mp3"_s, u"c.mp3"_s};
const char *childMode = "--rename-as-child";

QString because(const QString &from, const QString &to, int error)
{
    return RenameFailure::informative(from, to, Failure::fromErrno(error));
}

// The closing box's line for a failed pair.
QString failedLine(const QString &from, const QString &to, const QString &reason)
{
    return Messages::pairWithReason(from, to, reason);
}
QString failedLine(const QString &from, const QString &to, int error)
{
    return failedLine(from, to, Failure::fromErrno(error).reason);
}

// The first recorded box is the confirmation that precedes the batch; with nothing recorded the
// result is an empty list.
QList<Shown> afterConfirm(const ScriptedDialogs &dialogs)
{
    return dialogs.shown.mid(1);
}

// The boxes shown, each with only the first line of its informative text.
QList<Shown> withFirstLines(QList<Shown> boxes)
{
    for (Shown &box : boxes)
        box.informative = box.informative.section(u'\n', 0, 0);
    return boxes;
}

// A file system whose renames all fail with one error number, in a folder that can be
// written to or not: a failing disk, a read-only mount or a refused permission, without
// touching the machine's own.
class FailingRenames : public platform::PosixFileSystem {
public:
    FailingRenames(int error, bool writable) : m_error(error), m_writable(writable) {}
    Outcome<void> renameWithoutReplacing(const platform::DirectoryHandle &, const QByteArray &,
                                         const QByteArray &) const override
    {
        return Failure::fromErrno(m_error);
    }
    bool isWritable(const QByteArray &path) const override
    {
        // A writable of true still asks the real folder; only false overrides the answer. For
        // EACCES this answer decides between going on to the next file and stopping.
        return m_writable && PosixFileSystem::isWritable(path);
    }

private:
    int m_error;
    bool m_writable;
};

// A file system that refuses to move one file on, as one of another owner in a sticky
// folder: the renames from a name that starts so, to one name (either left empty for any).
class RefusesOneMove : public platform::PosixFileSystem {
public:
    RefusesOneMove(QByteArray from, QByteArray to) : m_from(std::move(from)), m_to(std::move(to)) {}
    Outcome<void> renameWithoutReplacing(const platform::DirectoryHandle &directory,
                                         const QByteArray &from,
                                         const QByteArray &to) const override
    {
        if (from.startsWith(m_from) && (m_to.isEmpty() || to == m_to))
            return Failure::fromErrno(EPERM);
        return PosixFileSystem::renameWithoutReplacing(directory, from, to);
    }

private:
    QByteArray m_from;
    QByteArray m_to;
};

// A folder that the system says the user may not write to, as one of another owner with
// mode 755 is for everyone else.
class OthersFolder : public platform::PosixFileSystem {
public:
    Outcome<void> checkWritable(const QByteArray &) const override
    {
        return Failure::fromErrno(EACCES);
    }
};

// A journal store that fails one of its steps with one error number, as a full or a
// read-only disk does.
class FailingStore : public platform::PosixFileStore {
public:
    // Folder fails the making of the store folder, WholeFile the writing of the journal and Append
    // the opening of the marks file. The steps other than the chosen one go to the real store.
    enum class Step { Folder, WholeFile, Append };
    FailingStore(const QString &folder, Step step, int error)
        : PosixFileStore(QFile::encodeName(folder)), m_step(step), m_error(error)
    {}
    Outcome<void> makeFolder() override
    {
        return m_step == Step::Folder ? Failure::fromErrno(m_error) : PosixFileStore::makeFolder();
    }
    Outcome<void> writeWhole(const QByteArray &name, const Pieces &pieces) override
    {
        return m_step == Step::WholeFile ? Failure::fromErrno(m_error)
                                         : PosixFileStore::writeWhole(name, pieces);
    }
    Outcome<std::unique_ptr<platform::AppendedFile>> startAppending(const QByteArray &name) override
    {
        if (m_step == Step::Append)
            return Failure::fromErrno(m_error);
        return PosixFileStore::startAppending(name);
    }

private:
    Step m_step;
    int m_error;
};

// The child: renames the files of a folder to x, y, z as the user it runs as and prints the
// boxes it was shown, one field per line.
int renameAsChild(const QString &folder)
{
    StubWorkLists lists(folder);
    lists.setNamesText(u"x.mp3\ny.mp3\nz.mp3"_s);
    ScriptedDialogs dialogs;
    renameBatch(lists, dialogs, testServices());
    for (const Shown &shown : dialogs.shown) {
        const QByteArray line = QByteArray::number(int(shown.kind)) + '\x1f' + shown.text.toUtf8() +
                                '\x1f' + shown.informative.toUtf8() + '\x1e';
        std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    }
    return 0;
}
} // namespace

// The journal and the settings go to fresh folders of this run.

// What the user is told when renames fail, and where a batch stops.
class TestRenameFailures : public QObject {
    Q_OBJECT

private slots:
    void eachFailureTellsTheNamesAndTheReason();
    void tickedBoxHidesTheRestButTheClosingBoxListsThemAll();
    void folderThatCannotBeWrittenIsToldInTheQuestion_data();
    void folderThatCannotBeWrittenIsToldInTheQuestion();
    void folderOfAnotherOwnerIsToldInTheQuestion();
    void stopEndsAfterTheCurrentFile();
    void journalThatCannotBeWrittenKeepsTheBatchFromStarting();
    void journalStoreFailureTellsTheSystemsReason_data();
    void journalStoreFailureTellsTheSystemsReason();
    void failingRenamesStopWhereTheFolderFails_data();
    void failingRenamesStopWhereTheFolderFails();
    void rotationThatCannotCloseGivesEveryFileItsName_data();
    void rotationThatCannotCloseGivesEveryFileItsName();
};

void TestRenameFailures::eachFailureTellsTheNamesAndTheReason()
{
    TempDirectory dir;
    dir.writeAll(abc);
    StubWorkLists lists(dir.path());
    lists.setNamesText(u"b.mp3\nsub/b.mp3\nd.mp3"_s);
    ScriptedDialogs dialogs;
    renameBatch(lists, dialogs, testServices());
    QCOMPARE(afterConfirm(dialogs),
             (QList<Shown>{
                 {Kind::Error, Messages::renameFailed(), because(u"a.mp3"_s, u"b.mp3"_s, EEXIST)},
                 {Kind::Error, Messages::renameFailed(),
                  RenameFailure::informative(u"b.mp3"_s, u"sub/b.mp3"_s,
                                             Failure{0, Messages::notAPlainFileName()})},
                 {Kind::Warning,
                  Messages::renameDoneWithErrors(1, 3),
                  {},
                  failedLine(u"a.mp3"_s, u"b.mp3"_s, EEXIST) + u'\n' +
                      failedLine(u"b.mp3"_s, u"sub/b.mp3"_s, Messages::notAPlainFileName())}}));
    QCOMPARE(dialogs.checkBoxes,
             QStringList(2, u"Не показывать остальные ошибки этого переименования"_s));
    QVERIFY(because(u"a.mp3"_s, u"b.mp3"_s, EEXIST).contains(u"a.mp3"_s));
    QVERIFY(because(u"a.mp3"_s, u"b.mp3"_s, EEXIST).contains(Failure::fromErrno(EEXIST).reason));
}

void TestRenameFailures::tickedBoxHidesTheRestButTheClosingBoxListsThemAll()
{
    TempDirectory dir;
    dir.writeAll({u"a.mp3"_s, u"b.mp3"_s, u"c.mp3"_s, u"d.mp3"_s, u"taken.txt"_s});
    StubWorkLists lists(dir.path());
    // Three names refused one after the other, then one that goes through.
    lists.setNamesText(u"x/a.mp3\ntaken.txt\nx\\c.mp3\nnew.mp3"_s);
    ScriptedDialogs dialogs;
    // The box for b.mp3 is the second failure box, and the tick made there keeps the one for c.mp3
    // from appearing. The closing box still lists the three failed pairs, with d.mp3 as the 1 of 4
    // done.
    dialogs.tickCheckBoxAt = 1;

    renameBatch(lists, dialogs, testServices());

    const QString plain = Messages::notAPlainFileName();
    QCOMPARE(
        afterConfirm(dialogs),
        (QList<Shown>{
            {Kind::Error, Messages::renameFailed(),
             RenameFailure::informative(u"a.mp3"_s, u"x/a.mp3"_s, Failure{0, plain})},
            {Kind::Error, Messages::renameFailed(), because(u"b.mp3"_s, u"taken.txt"_s, EEXIST)},
            {Kind::Warning,
             Messages::renameDoneWithErrors(1, 4),
             {},
             QStringList{failedLine(u"a.mp3"_s, u"x/a.mp3"_s, plain),
                         failedLine(u"b.mp3"_s, u"taken.txt"_s, EEXIST),
                         failedLine(u"c.mp3"_s, u"x\\c.mp3"_s, plain)}
                 .join(u'\n')}}));
    QCOMPARE(dir.entries(),
             (QStringList{u"a.mp3"_s, u"b.mp3"_s, u"c.mp3"_s, u"new.mp3"_s, u"taken.txt"_s}));
}

void TestRenameFailures::folderThatCannotBeWrittenIsToldInTheQuestion_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("firstLine");
    QTest::newRow("another owner's, mode 755")
        << u"others"_s << u"Папка недоступна для записи: Нет прав доступа."_s;
    QTest::newRow("on a read-only mount")
        << u"read-only"_s
        << u"Папка недоступна для записи: Файловая система доступна только для чтения."_s;
    QTest::newRow("marked immutable")
        << u"immutable"_s
        << u"Папка недоступна для записи: Атрибуты папки запрещают изменения (chattr +i или +a)."_s;
    QTest::newRow("gone since it was listed")
        << u"gone"_s << u"Папка недоступна для записи: Нет такого файла или папки."_s;
}

// Known before the question: the question says why in its first line, offers only to close,
// and nothing changes, not even the names' blanks.
void TestRenameFailures::folderThatCannotBeWrittenIsToldInTheQuestion()
{
    QFETCH(QString, folder);
    QFETCH(QString, firstLine);
    auto dir = std::make_unique<TempDirectory>();
    dir->writeAll(abc);
    QString path = dir->path();
    TempDirectory mountPoint;
    // Made last, so that it goes first: the mount and the flag go before their folders.
    std::optional<QScopeGuard<std::function<void()>>> undo;
    const OthersFolder others;
    const platform::FileSystem *fileSystem = &TestServices::machine();
    const QString mount = QStandardPaths::findExecutable(u"mount"_s);
    const QString umount = QStandardPaths::findExecutable(u"umount"_s);
    const QString chattr = QStandardPaths::findExecutable(u"chattr"_s);
    if (folder == u"others"_s) {
        fileSystem = &others;
    } else if (folder == u"read-only"_s) {
        if (::geteuid() != 0 || mount.isEmpty() || umount.isEmpty())
            QSKIP("a read-only bind mount needs root and mount(8)");
        if (QProcess::execute(mount, {u"--bind"_s, path, mountPoint.path()}) != 0)
            QSKIP("mount --bind is not permitted here");
        undo.emplace([&] { QProcess::execute(umount, {mountPoint.path()}); });
        if (QProcess::execute(mount, {u"-o"_s, u"remount,bind,ro"_s, mountPoint.path()}) != 0)
            QSKIP("the bind mount cannot be made read-only here");
        path = mountPoint.path();
    } else if (folder == u"immutable"_s) {
        if (::geteuid() != 0 || chattr.isEmpty())
            QSKIP("the immutable flag needs root and chattr(1)");
        if (QProcess::execute(chattr, {u"+i"_s, path}) != 0)
            QSKIP("the folder's file system keeps no immutable flag");
        undo.emplace([&] { QProcess::execute(chattr, {u"-i"_s, path}); });
    }
    StubWorkLists lists(path);
    lists.setNamesText(u" x.mp3\ny.mp3\nz.mp3"_s);
    if (folder == u"gone"_s)
        dir.reset();
    TestServices services(*fileSystem);
    ScriptedDialogs dialogs;

    renameBatch(lists, dialogs, services);

    QCOMPARE(withFirstLines(dialogs.shown),
             (QList<Shown>{{Kind::Refusal, u"Переименование невозможно."_s, firstLine}}));
    QVERIFY(dialogs.shown.first().informative.contains(u"\nНовое имя получат файлов: 0 из 3\n"_s));
    QCOMPARE(lists.namesText(), u" x.mp3\ny.mp3\nz.mp3"_s);
    QCOMPARE(lists.refreshCount, 0);
    if (dir)
        QCOMPARE(dir->entries(), abc);
}

// For real: the folder is root's, mode 755, and the batch runs as another user.
void TestRenameFailures::folderOfAnotherOwnerIsToldInTheQuestion()
{
    // Under /tmp, not a private temporary folder: the user nobody must be able to reach it.
    TempDirectory dir(u"/tmp"_s);
    dir.writeAll(abc);
    // Readable and enterable by everyone, writable by its owner only.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                          QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup |
                                          QFile::ExeGroup);
    QList<Shown> boxes;
    if (::geteuid() != 0) {
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
        StubWorkLists lists(dir.path());
        lists.setNamesText(u"x.mp3\ny.mp3\nz.mp3"_s);
        ScriptedDialogs dialogs;
        renameBatch(lists, dialogs, testServices());
        boxes = dialogs.shown;
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    } else {
        // Root may write anywhere: the batch runs in a child that dropped to "nobody", with
        // a home of its own that it can keep its journal in.
        const TempDirectory childHome;
        QFile::setPermissions(childHome.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                    QFile::ExeOwner | QFile::ReadOther |
                                                    QFile::WriteOther | QFile::ExeOther);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *variable : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME",
                                     "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
            environment.remove(QLatin1String(variable));
        environment.insert(u"HOME"_s, childHome.path());
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setChildProcessModifier([] {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(3);
        });
        child.start(QCoreApplication::applicationFilePath(),
                    {QString::fromLatin1(childMode), dir.path()});
        QVERIFY(child.waitForFinished(30000));
        if (child.exitCode() == 3)
            QSKIP("cannot drop the privileges to the user nobody here");
        QCOMPARE(child.exitCode(), 0);
        for (const QByteArray &record : child.readAllStandardOutput().split('\x1e')) {
            const QList<QByteArray> fields = record.split('\x1f');
            if (fields.size() == 3)
                boxes.append({Kind(fields.at(0).toInt()), QString::fromUtf8(fields.at(1)),
                              QString::fromUtf8(fields.at(2))});
        }
    }
    QCOMPARE(withFirstLines(boxes),
             (QList<Shown>{{Kind::Refusal, u"Переименование невозможно."_s,
                            u"Папка недоступна для записи: Нет прав доступа."_s}}));
    QCOMPARE(dir.entries(), abc);
}

void TestRenameFailures::stopEndsAfterTheCurrentFile()
{
    TempDirectory dir;
    dir.writeAll(abc);
    StubWorkLists lists(dir.path());
    lists.setNamesText(u"x.mp3\ny.mp3\nz.mp3"_s);
    ScriptedDialogs dialogs;
    dialogs.stopAfter = 1;
    renameBatch(lists, dialogs, testServices());
    QCOMPARE(afterConfirm(dialogs),
             (QList<Shown>{
                 {Kind::Warning, u"Переименование остановлено. Переименовано файлов: 1 из 3."_s}}));
    QCOMPARE(dir.entries(), (QStringList{u"b.mp3"_s, u"c.mp3"_s, u"x.mp3"_s}));
    // What was done can be taken back.
    const auto journal = testServices().newestJournal();
    QVERIFY(journal);
    QCOMPARE(journal->state, RenameJournal::State::Finished);
    QCOMPARE(journal->countOutcome(RenameJournal::PairOutcome::Done), 1);
    QCOMPARE(journal->countOutcome(RenameJournal::PairOutcome::Unknown), 2);
}

void TestRenameFailures::journalThatCannotBeWrittenKeepsTheBatchFromStarting()
{
    TempDirectory dir;
    dir.writeAll(abc);
    const QString folder = testServices().storeFolder();
    QDir(folder).removeRecursively();
    // An empty file now has the store folder's name, so the folder cannot be made. The guard
    // removes it even when a check fails, or later tests would have nowhere to keep a journal.
    QFile blocker(folder);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const auto unblock = qScopeGuard([&] { QFile::remove(folder); });

    StubWorkLists lists(dir.path());
    lists.setNamesText(u"x.mp3\ny.mp3\nz.mp3"_s);
    ScriptedDialogs dialogs;
    renameBatch(lists, dialogs, testServices());
    // One box and no closing summary: the batch ends before the first rename, so the lists are not
    // refreshed either.
    QCOMPARE(afterConfirm(dialogs).size(), 1);
    QCOMPARE(afterConfirm(dialogs).first().kind, Kind::Error);
    QCOMPARE(afterConfirm(dialogs).first().text, Messages::renameNotStarted());
    QVERIFY(!afterConfirm(dialogs).first().informative.isEmpty());
    QCOMPARE(dir.entries(), abc);
    QCOMPARE(lists.refreshCount, 0);
}

void TestRenameFailures::journalStoreFailureTellsTheSystemsReason_data()
{
    QTest::addColumn<FailingStore::Step>("step");
    QTest::addColumn<int>("error");
    QTest::newRow("no folder on a read-only disk") << FailingStore::Step::Folder << EROFS;
    QTest::newRow("a full disk under the journal") << FailingStore::Step::WholeFile << ENOSPC;
    QTest::newRow("a read-only disk under the journal") << FailingStore::Step::WholeFile << EROFS;
    QTest::newRow("a full disk under the marks") << FailingStore::Step::Append << ENOSPC;
}

// The system's own reason reaches the box, never a vaguer one, and no file is renamed.
void TestRenameFailures::journalStoreFailureTellsTheSystemsReason()
{
    QFETCH(FailingStore::Step, step);
    QFETCH(int, error);
    TempDirectory dir;
    dir.writeAll(abc);
    TempDirectory data;
    FailingStore store(data.filePath(u"kolvane"_s), step, error);
    const SteadyClock clock;
    const platform::Services services{TestServices::machine(), store, clock};
    StubWorkLists lists(dir.path());
    lists.setNamesText(u"x.mp3\ny.mp3\nz.mp3"_s);
    ScriptedDialogs dialogs;

    renameBatch(lists, dialogs, services);

    const QList<Shown> shown = afterConfirm(dialogs);
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().kind, Kind::Error);
    QCOMPARE(shown.first().text, Messages::renameNotStarted());
    // The box names the batch's journal in the store, and the system's reason.
    QVERIFY(shown.first().informative.startsWith(QFile::decodeName(store.pathOf({})) + u'/'));
    QVERIFY(shown.first().informative.endsWith(u".journal\n"_s + Failure::fromErrno(error).reason));
    QCOMPARE(dir.entries(), abc);
    // Saving a journal by itself must give back the system's error number too. Append is left out
    // since that step concerns the marks file, not the journal.
    if (step != FailingStore::Step::Append) {
        const Outcome<void> saved = RenameJournal::begin("/music").save(store);
        QVERIFY(!saved);
        QCOMPARE(saved.failure().systemError, error);
    }
}

void TestRenameFailures::failingRenamesStopWhereTheFolderFails_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("writable");
    // The number of failure boxes expected. EIO and EROFS stop the batch at the first file even
    // though the folder counts as writable. EACCES is taken as the matter of one file while the
    // folder is writable, so the three are tried; with the folder not writable it stops at the
    // first.
    QTest::addColumn<int>("failures");
    QTest::newRow("an I/O error") << EIO << true << 1;
    QTest::newRow("a read-only file system") << EROFS << true << 1;
    QTest::newRow("one file refused, the folder writable") << EACCES << true << 3;
    QTest::newRow("a folder that cannot be written to") << EACCES << false << 1;
}

void TestRenameFailures::failingRenamesStopWhereTheFolderFails()
{
    QFETCH(int, error);
    QFETCH(bool, writable);
    QFETCH(int, failures);
    TempDirectory dir;
    dir.writeAll(abc);
    const FailingRenames fileSystem(error, writable);
    TestServices services(fileSystem);
    StubWorkLists lists(dir.path());
    lists.setNamesText(u"x.mp3\ny.mp3\nz.mp3"_s);
    ScriptedDialogs dialogs;

    renameBatch(lists, dialogs, services);

    QList<Shown> boxes;
    QStringList failed;
    const QStringList names{u"x.mp3"_s, u"y.mp3"_s, u"z.mp3"_s};
    for (int i = 0; i < failures; ++i) {
        boxes.append(
            {Kind::Error, Messages::renameFailed(), because(abc.at(i), names.at(i), error)});
        failed.append(failedLine(abc.at(i), names.at(i), error));
    }
    // A pass stopped by its folder says how many pairs it did not try.
    boxes.append({Kind::Warning,
                  failures == 1 ? u"Переименование прервано: ошибка касается всей папки. "
                                  "Переименовано файлов: 0 из 3, не опробовано: 2."_s
                                : Messages::renameDoneWithErrors(0, 3),
                  {},
                  failed.join(u'\n')});
    QCOMPARE(afterConfirm(dialogs), boxes);
    QCOMPARE(dir.entries(), abc);
    // Nothing was renamed: the history stays as it was, without a journal or marks.
    QCOMPARE(QDir(services.storeFolder()).entryList(QDir::Files | QDir::System, QDir::Name),
             QStringList());
}

void TestRenameFailures::rotationThatCannotCloseGivesEveryFileItsName_data()
{
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<QString>("refused"); // the pair refused, as "old → new"
    // a.mp3 → b.mp3, b.mp3 → c.mp3, c.mp3 → a.mp3: a.mp3 leaves for a temporary name, then
    // c.mp3 and b.mp3 move on, and a.mp3's file takes b.mp3 last.
    QTest::newRow("the first file cannot leave its name")
        << QByteArray("a.mp3") << QByteArray() << u"a.mp3 → b.mp3"_s;
    QTest::newRow("the second cannot move on")
        << QByteArray("c.mp3") << QByteArray() << u"c.mp3 → a.mp3"_s;
    QTest::newRow("the third cannot move on, the second goes back")
        << QByteArray("b.mp3") << QByteArray() << u"b.mp3 → c.mp3"_s;
    QTest::newRow("the first cannot take its new name, both others go back")
        << QByteArray(".kolvane-rename-") << QByteArray("b.mp3") << u"a.mp3 → b.mp3"_s;
}

// A rotation whose one rename is refused renames none of its files: those moved go back,
// and none is left under a temporary name. The refused pair says why, the others that the
// rotation did not close.
void TestRenameFailures::rotationThatCannotCloseGivesEveryFileItsName()
{
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(QString, refused);
    TempDirectory dir;
    dir.writeAll(abc);
    StubWorkLists lists(dir.path());
    lists.setNamesText(u"b.mp3\nc.mp3\na.mp3"_s);
    const RefusesOneMove fileSystem(from, to);
    TestServices services(fileSystem);
    ScriptedDialogs dialogs;

    renameBatch(lists, dialogs, services);

    QCOMPARE(dir.traced(), (QStringList{u"a.mp3<-a.mp3"_s, u"b.mp3<-b.mp3"_s, u"c.mp3<-c.mp3"_s}));
    QCOMPARE(dialogs.shown.last().text,
             u"Переименование завершено с ошибками. Переименовано файлов: 0 из 3."_s);
    const QString notClosed =
        u"Не удалось другое переименование из тех, что обмениваются именами по кругу: файл "
        u"сохранил прежнее имя"_s;
    QStringList reasons = dialogs.shown.last().details.split(u'\n');
    reasons.sort();
    QStringList expected;
    for (const QString &pair : {u"a.mp3 → b.mp3"_s, u"b.mp3 → c.mp3"_s, u"c.mp3 → a.mp3"_s})
        expected.append(pair + u": "_s +
                        (pair == refused ? Failure::fromErrno(EPERM).reason : notClosed));
    QCOMPARE(reasons, expected);
    // Nothing to take back: the journal is gone, as after any batch that renamed nothing.
    QVERIFY(!services.newestJournal());
}

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    // Has to be settled before qExec, which would read the two extra arguments as its own. The
    // application object is made first because applicationFilePath, used to start the child, needs
    // it.
    if (argc == 3 && qstrcmp(argv[1], childMode) == 0)
        return renameAsChild(QFile::decodeName(argv[2]));
    TestRenameFailures test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_renamefailures.moc"
