#include "core/base/messages.h"
#include "core/rename/batchrename.h"
#include "core/undo/undorename.h"
#include "tests/support/scripteddialogs.h"
#include "tests/support/stubworklists.h"
#include "tests/support/testservices.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <sys/time.h>

using namespace Qt::StringLiterals;

// The journal and the settings go to fresh folders of this run.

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
    void refusedNameKeepsTheFile_data();
    void refusedNameKeepsTheFile();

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
    QCOMPARE(QProcess::execute(mkfs, {u"-n"_s, u"KOLVANE"_s, image}), 0);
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
        // Both times at once: fusefat ignores a change of the modification time alone.
        const timeval longAgo[2] = {{981173106, 0}, {981173106, 0}};
        QCOMPARE(
            ::utimes(QFile::encodeName(QDir(m_mountPoint).filePath(name)).constData(), longAgo), 0);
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
    QTest::addColumn<int>("failures");
    QTest::newRow("a chain") << u"b.mp3\nc.mp3"_s
                             << QStringList{u"a.mp3<-a.mp3"_s, u"c.mp3<-b.mp3"_s} << 1;
    // Both refused beforehand: the question says so, and no rename is tried.
    QTest::newRow("a swap") << u"b.mp3\na.mp3"_s
                            << QStringList{u"a.mp3<-a.mp3"_s, u"b.mp3<-b.mp3"_s} << 0;
    QTest::newRow("another file's name in other case")
        << u"B.MP3\nb.mp3"_s << QStringList{u"a.mp3<-a.mp3"_s, u"b.mp3<-b.mp3"_s} << 1;
}

void TestFatRename::noRenameReplacesAFile()
{
    QFETCH(QString, names);
    QFETCH(QStringList, after);
    QFETCH(int, failures);
    write(u"a.mp3"_s);
    write(u"b.mp3"_s);
    StubWorkLists lists(m_mountPoint);
    lists.setNamesText(names);
    ScriptedDialogs dialogs;

    renameBatch(lists, dialogs, testServices());

    QCOMPARE(dialogs.errors().size(), failures);
    QCOMPARE(entries(), after);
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

    QCOMPARE(dialogs.errors(), QStringList{Messages::renameFailed()});
    QCOMPARE(entries(), (QStringList{u"a.mp3<-a.mp3"_s, u"c.mp3<-b.mp3"_s}));
}

QTEST_GUILESS_MAIN(TestFatRename)
#include "tst_fatrename.moc"
