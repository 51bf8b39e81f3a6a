#include "tests/support/testservices.h"
#include "ui/widgets/driveselector.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <signal.h>

using namespace Qt::StringLiterals;
using platform::MountEntry;
using platform::VolumeAnswer;

namespace {

// A volume that does not answer until it is let go, as a hung FUSE daemon's; the others
// answer at once. Shared with the question's thread, which may outlive the test's scope
// until the volume is let go.
struct Volumes {
    std::mutex mutex;
    std::condition_variable released;
    bool hung = true;
    std::atomic<int> hungAsked = 0;

    void letGo()
    {
        const std::lock_guard lock(mutex);
        hung = false;
        released.notify_all();
    }
};

const QList<MountEntry> table{{"/", "ext4", "/dev/sda1"},
                              {"/proc", "proc", "proc"},
                              {"/media/hung", "fuse.sshfs", "me@gone:/"},
                              {"/media/usb", "vfat", "/dev/sdc1"},
                              {"/media/empty", "fuse.portal", "portal"},
                              {"/media/gone", "nfs", "server:/music"}};

platform::VolumeQuery queryOf(const std::shared_ptr<Volumes> &volumes)
{
    return [volumes](const QByteArray &mountPoint, const QByteArray &) -> VolumeAnswer {
        if (mountPoint == "/media/hung") {
            ++volumes->hungAsked;
            std::unique_lock lock(volumes->mutex);
            volumes->released.wait(lock, [&] { return !volumes->hung; });
            return {true, 1 << 20, {}};
        }
        if (mountPoint == "/media/usb")
            return {true, 8 << 20, u"MUSIC"_s};
        if (mountPoint == "/media/empty")
            return {true, 0, {}};
        return {}; // statfs failed
    };
}

struct Row {
    QString text;
    bool choosable;
    bool operator==(const Row &) const = default;
};

QList<Row> rows(const DriveSelector &drives)
{
    QList<Row> result;
    const auto *items = qobject_cast<const QStandardItemModel *>(drives.model());
    for (int i = 0; i < drives.count(); ++i)
        result.append({drives.itemText(i), items->item(i)->isEnabled()});
    return result;
}

char *toString(const Row &row)
{
    return QTest::toString(row.text + (row.choosable ? u" (choosable)"_s : u" (not)"_s));
}

QString tool(const QString &name)
{
    return QStandardPaths::findExecutable(name,
                                          {u"/usr/local/sbin"_s, u"/usr/local/bin"_s,
                                           u"/usr/sbin"_s, u"/usr/bin"_s, u"/sbin"_s, u"/bin"_s});
}

bool isMounted(const QString &mountPoint)
{
    const QList<MountEntry> mounts = platform::readMountTable(TestServices::machine());
    return std::any_of(mounts.cbegin(), mounts.cend(), [&](const MountEntry &entry) {
        return entry.mountPoint == QFile::encodeName(mountPoint);
    });
}

// Whether the process is stopped by a signal: the state in /proc/<pid>/stat, after the
// command name in parentheses, is "T".
bool isStopped(pid_t pid)
{
    QFile stat(u"/proc/%1/stat"_s.arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const qsizetype end = line.lastIndexOf(')');
    return end > 0 && line.mid(end + 2, 1) == "T";
}

// Unmounts, trying again for a while: a statfs of another process still under way (every
// drive list asks every mount) keeps the mount busy for a moment after the daemon goes on.
void unmountWhenFree(const QString &unmount, const QString &mountPoint)
{
    for (int attempt = 0; attempt < 100 && isMounted(mountPoint); ++attempt) {
        if (QProcess::execute(unmount, {u"-u"_s, u"-q"_s, mountPoint}) != 0)
            QThread::msleep(50);
    }
}

// The fusefat process that serves the image: the one whose command line names it.
pid_t fuseDaemonServing(const QString &image)
{
    const QByteArray imageBytes = QFile::encodeName(image);
    for (const QString &entry : QDir(u"/proc"_s).entryList(QDir::Dirs)) {
        bool isProcess = false;
        const pid_t pid = entry.toInt(&isProcess);
        QFile commandLine(u"/proc/"_s + entry + u"/cmdline"_s);
        if (!isProcess || !commandLine.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> arguments = commandLine.readAll().split('\0');
        if (arguments.first().endsWith("fusefat") && arguments.contains(imageBytes))
            return pid;
    }
    return 0;
}

} // namespace

// The drive list never waits for a volume: one that does not answer is listed as such and
// cannot be chosen, and the others are there as usual.
class TestDriveSelector : public QObject {
    Q_OBJECT

private slots:
    void hungVolumeIsShownAsNotAnsweringAndCannotBeChosen();
    void hungVolumeIsAskedOnceHoweverOftenTheListOpens();
    void stoppedFuseDaemonDoesNotHoldUpTheList();
};

void TestDriveSelector::hungVolumeIsShownAsNotAnsweringAndCannotBeChosen()
{
    auto volumes = std::make_shared<Volumes>();
    const auto letGo = qScopeGuard([&] { volumes->letGo(); });
    DriveSelector drives([] { return table; }, queryOf(volumes), std::chrono::milliseconds(50));

    // Listed straight from the table, before any volume has answered.
    QCOMPARE(drives.count(), 5);
    QCOMPARE(drives.itemText(0), u"/"_s);
    // The ones that answer in time are sorted out; the hung one stays after the deadline.
    const QList<Row> settled{
        {u"/"_s, true}, {u"/media/hung  — не отвечает"_s, false}, {u"/media/usb  [MUSIC]"_s, true}};
    QTRY_COMPARE(rows(drives), settled);

    // Neither the keys nor the wheel land on it.
    drives.setCurrentIndex(0);
    QTest::keyClick(&drives, Qt::Key_Down);
    QCOMPARE(drives.currentIndex(), 2);

    // Once it answers it can be chosen, without the list being opened again.
    volumes->letGo();
    QTRY_COMPARE(
        rows(drives),
        (QList<Row>{{u"/"_s, true}, {u"/media/hung"_s, true}, {u"/media/usb  [MUSIC]"_s, true}}));
}

void TestDriveSelector::hungVolumeIsAskedOnceHoweverOftenTheListOpens()
{
    auto volumes = std::make_shared<Volumes>();
    const auto letGo = qScopeGuard([&] { volumes->letGo(); });
    DriveSelector drives([] { return table; }, queryOf(volumes), std::chrono::milliseconds(50));
    QTRY_COMPARE(drives.itemText(1), u"/media/hung  — не отвечает"_s);
    QTRY_COMPARE(volumes->hungAsked.load(), 1);
    for (int i = 0; i < 5; ++i)
        drives.refreshDrives();
    // Time for a second question's thread to start, were there one.
    QTest::qWait(100);
    QCOMPARE(drives.itemText(1), u"/media/hung  — не отвечает"_s);
    QCOMPARE(volumes->hungAsked.load(), 1);
}

// A FAT image mounted through FUSE whose daemon is stopped: every statfs on it waits until
// the daemon goes on.
void TestDriveSelector::stoppedFuseDaemonDoesNotHoldUpTheList()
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
    QVERIFY(work.isValid());
    const QString image = work.filePath(u"fat.img"_s);
    const QString mountPoint = work.filePath(u"hung mount"_s);
    QFile imageFile(image);
    QVERIFY(imageFile.open(QIODevice::WriteOnly) && imageFile.resize(4 * 1024 * 1024));
    imageFile.close();
    QVERIFY(QDir().mkpath(mountPoint));
    QCOMPARE(QProcess::execute(mkfs, {u"-n"_s, u"HUNG"_s, image}), 0);
    if (QProcess::execute(fusefat, {u"-o"_s, u"rw+"_s, image, mountPoint}) != 0 ||
        !isMounted(mountPoint))
        QSKIP("fusefat could not mount the image (no FUSE permission here?)");

    // Looked up before the daemon stops: a lookup in the mount would wait for it too.
    const QString root = QDir(mountPoint).canonicalPath();
    const pid_t daemon = fuseDaemonServing(image);
    QVERIFY2(daemon > 0, "the fusefat daemon is not found");
    QCOMPARE(::kill(daemon, SIGSTOP), 0);
    // Stopped for sure: every thread of it has reached the stop.
    QTRY_VERIFY(isStopped(daemon));
    // The thread that asked the stopped mount is let go once the daemon goes on.
    const auto unfreeze = qScopeGuard([&] {
        ::kill(daemon, SIGCONT);
        unmountWhenFree(unmount, mountPoint);
    });

    // The system's own mount table and volumes, as the program's start-up hands them in.
    DriveSelector drives([] { return platform::readMountTable(TestServices::machine()); },
                         platform::queryVolume, platform::VolumeProbe::defaultDeadline);
    const int row = drives.findData(QFile::encodeName(root));
    QVERIFY2(row > 0, qPrintable(root));
    QTRY_COMPARE(drives.itemText(drives.findData(QFile::encodeName(root))),
                 root + u"  — не отвечает"_s);
    const auto *items = qobject_cast<const QStandardItemModel *>(drives.model());
    QVERIFY(!items->item(drives.findData(QFile::encodeName(root)))->isEnabled());
    // Opening the list again neither waits nor makes it choosable.
    drives.refreshDrives();
    QVERIFY(!items->item(drives.findData(QFile::encodeName(root)))->isEnabled());
    QVERIFY(drives.findData(QByteArray("/")) == 0);
}

QTEST_MAIN(TestDriveSelector)
#include "tst_driveselector.moc"
