/*
 * Checks how text in the format of /proc/self/mountinfo becomes mount entries, and which mounts
 * count as places for a user's files. The two table-driven tests pass fixed input to
 * parseMountInfo() and mayHoldUserFiles(), so their results do not depend on the machine. The last
 * test reads the table of the running process.
 */
#include "core/platform/mounttable.h"
#include "tests/support/testservices.h"

#include <QTest>

using namespace Qt::StringLiterals;
using platform::MountEntry;

// The mount table, read without asking any mounted file system.
class TestMountTable : public QObject {
    Q_OBJECT

private slots:
    void linesGiveMountPointTypeAndDevice_data();
    void linesGiveMountPointTypeAndDevice();
    void systemMountsAreLeftOut_data();
    void systemMountsAreLeftOut();
    void thisProcessHasARootMount();
};

void TestMountTable::linesGiveMountPointTypeAndDevice_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QList<MountEntry>>("entries");

    // The mount point is the fifth field; type and device are the two fields after the lone
    // hyphen.
    QTest::newRow("a disk, one optional field")
        << QByteArray("36 35 98:0 / /mnt/music rw,noatime shared:1 - ext4 /dev/sdb1 rw\n")
        << QList<MountEntry>{{"/mnt/music", "ext4", "/dev/sdb1"}};
    // The first line has no optional field and the second has three, so the type cannot be found
    // by counting fields from the left: the hyphen marks the place.
    QTest::newRow("no optional fields, several, no final line break")
        << QByteArray("1 0 8:1 / / rw - ext4 /dev/sda1 rw\n"
                      "2 1 0:50 / /media/usb rw,nosuid shared:7 master:3 propagate_from:2 - "
                      "vfat /dev/sdc1 rw,uid=1000")
        << QList<MountEntry>{{"/", "ext4", "/dev/sda1"}, {"/media/usb", "vfat", "/dev/sdc1"}};
    // The escapes have to be undone after the line is split at its blanks, or My Music would fall
    // into two fields. \040 is 4 * 8 = 32, a blank.
    QTest::newRow("blanks, tabs, line breaks and backslashes are escaped in octal")
        << QByteArray("40 1 0:60 / /media/My\\040Music\\011x\\012y\\134z rw - fuse.sshfs "
                      "me@host:/a\\040b rw\n")
        << QList<MountEntry>{{"/media/My Music\tx\ny\\z", "fuse.sshfs", "me@host:/a b"}};
    QTest::newRow("bytes that are not UTF-8 stay as they are")
        << QByteArray("41 1 0:61 / /media/\xcf\xe5\xf1\xed\xff rw - vfat /dev/sdd1 rw\n")
        << QList<MountEntry>{{"/media/\xcf\xe5\xf1\xed\xff", "vfat", "/dev/sdd1"}};
    // Of four lines one stays: garbage has too few fields, /x has no hyphen and /y nothing after
    // it. A bad line does not end the reading, since /z comes last.
    QTest::newRow("a line without the separator or too short is left out")
        << QByteArray("garbage\n42 1 0:62 / /x rw shared:1 ext4 /dev/sde1 rw\n"
                      "43 1 0:63 / /y rw -\n44 1 0:64 / /z rw - tmpfs tmpfs rw\n")
        << QList<MountEntry>{{"/z", "tmpfs", "tmpfs"}};
}

void TestMountTable::linesGiveMountPointTypeAndDevice()
{
    QFETCH(QByteArray, text);
    QFETCH(QList<MountEntry>, entries);
    QCOMPARE(platform::parseMountInfo(text), entries);
}

void TestMountTable::systemMountsAreLeftOut_data()
{
    QTest::addColumn<QByteArray>("mountPoint");
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<bool>("mayHoldUserFiles");

    QTest::newRow("a disk") << QByteArray("/mnt/music") << QByteArray("ext4") << true;
    QTest::newRow("a FUSE file system")
        << QByteArray("/media/fat") << QByteArray("fuse.fusefat") << true;
    QTest::newRow("tmpfs elsewhere") << QByteArray("/tmp") << QByteArray("tmpfs") << true;
    // The prefix has to match whole path components: /dev/shm lies below /dev, /devices does not.
    QTest::newRow("a name that begins like /dev")
        << QByteArray("/devices") << QByteArray("ext4") << true;
    QTest::newRow("proc") << QByteArray("/proc") << QByteArray("proc") << false;
    QTest::newRow("cgroup2") << QByteArray("/sys/fs/cgroup") << QByteArray("cgroup2") << false;
    QTest::newRow("tmpfs below /dev") << QByteArray("/dev/shm") << QByteArray("tmpfs") << false;
    QTest::newRow("tmpfs below /var/run")
        << QByteArray("/var/run/user/1000") << QByteArray("tmpfs") << false;
    QTest::newRow("autofs anywhere") << QByteArray("/net") << QByteArray("autofs") << false;
    QTest::newRow("rootfs") << QByteArray("/") << QByteArray("rootfs") << false;
}

void TestMountTable::systemMountsAreLeftOut()
{
    QFETCH(QByteArray, mountPoint);
    QFETCH(QByteArray, type);
    QFETCH(bool, mayHoldUserFiles);
    // The device is the same in each row, so only mount point and type can change the verdict.
    QCOMPARE(platform::mayHoldUserFiles({mountPoint, type, "x"}), mayHoldUserFiles);
}

void TestMountTable::thisProcessHasARootMount()
{
    const QList<MountEntry> table = platform::readMountTable(TestServices::machine());
    QVERIFY(std::any_of(table.cbegin(), table.cend(),
                        [](const MountEntry &entry) { return entry.mountPoint == "/"; }));
}

QTEST_GUILESS_MAIN(TestMountTable)
#include "tst_mounttable.moc"
