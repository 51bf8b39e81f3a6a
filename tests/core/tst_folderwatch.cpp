#include "core/platform/inotifyfolderwatch.h"
#include "tests/support/tempdirectory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using platform::FolderChange;
using Kind = platform::FolderChange::Kind;

Q_DECLARE_METATYPE(platform::FolderChange)

namespace {

FolderChange appeared(const QByteArray &name, bool directory = false)
{
    return {Kind::Appeared, name, {}, directory, false};
}
FolderChange left(const QByteArray &name)
{
    return {Kind::Left, name, {}, false, false};
}
FolderChange renamed(const QByteArray &from, const QByteArray &to, bool whilePaused = false)
{
    return {Kind::Renamed, to, from, false, whilePaused};
}

bool renameIn(const TempDirectory &dir, const QByteArray &from, const QByteArray &to)
{
    return ::rename(dir.rawPath(from).constData(), dir.rawPath(to).constData()) == 0;
}

// What another program does in the watched folder (a.mp3 and old.mp3 are there), and a
// folder beside it (out.mp3 and in.mp3 are there).
enum class Deed { Make, Remove, Rename, MoveOut, MoveIn, MakeFolder, Rewrite, RenameTwice };

} // namespace

Q_DECLARE_METATYPE(Deed)

// The watch over a folder's entries, on a real folder.
class TestFolderWatch : public QObject {
    Q_OBJECT

private slots:
    void changesOfOtherProgramsAreTold_data();
    void changesOfOtherProgramsAreTold();
    void ownRenamesAreKeptApartWhilePaused();
    void folderWhoseNameIsNotUtf8IsWatched();
    void queueThatRanOverAsksForAWholeReading();
    void folderThatGoesAsksForAWholeReading();
    void folderThatCannotBeWatchedFails_data();
    void folderThatCannotBeWatchedFails();
    void anotherFolderStartsAfresh();
    void foldersBelowAreWatchedUpToTheLimit();
};

void TestFolderWatch::changesOfOtherProgramsAreTold_data()
{
    QTest::addColumn<Deed>("deed");
    QTest::addColumn<QList<FolderChange>>("told");
    QTest::newRow("a file made") << Deed::Make << QList{appeared("new.mp3")};
    QTest::newRow("a file removed") << Deed::Remove << QList{left("old.mp3")};
    QTest::newRow("a file renamed") << Deed::Rename << QList{renamed("old.mp3", "new.mp3")};
    QTest::newRow("a file moved out") << Deed::MoveOut << QList{left("old.mp3")};
    QTest::newRow("a file moved in") << Deed::MoveIn << QList{appeared("in.mp3")};
    QTest::newRow("a folder made") << Deed::MakeFolder << QList{appeared("sub", true)};
    QTest::newRow("renamed twice, in order")
        << Deed::RenameTwice << QList{renamed("old.mp3", "new.mp3"), renamed("a.mp3", "old.mp3")};
    // A tagger writing into a file leaves the entries as they are.
    QTest::newRow("a file rewritten") << Deed::Rewrite << QList<FolderChange>{};
}

void TestFolderWatch::changesOfOtherProgramsAreTold()
{
    QFETCH(Deed, deed);
    QFETCH(QList<FolderChange>, told);
    TempDirectory dir;
    dir.writeAll({u"a.mp3"_s, u"old.mp3"_s});
    TempDirectory beside;
    beside.writeAll({u"out.mp3"_s, u"in.mp3"_s});
    platform::InotifyFolderWatch watch;
    int calls = 0;
    watch.setListener([&] { ++calls; });
    QVERIFY(watch.watch(dir.rawPath()).ok());
    QVERIFY(!watch.hasChanges());

    switch (deed) {
    case Deed::Make:
        dir.write(u"new.mp3"_s);
        break;
    case Deed::Remove:
        QVERIFY(QFile::remove(dir.filePath(u"old.mp3"_s)));
        break;
    case Deed::Rename:
        QVERIFY(renameIn(dir, "old.mp3", "new.mp3"));
        break;
    case Deed::MoveOut:
        QVERIFY(QFile::rename(dir.filePath(u"old.mp3"_s), beside.filePath(u"old.mp3"_s)));
        break;
    case Deed::MoveIn:
        QVERIFY(QFile::rename(beside.filePath(u"in.mp3"_s), dir.filePath(u"in.mp3"_s)));
        break;
    case Deed::MakeFolder:
        QVERIFY(QDir(dir.path()).mkdir(u"sub"_s));
        break;
    case Deed::Rewrite:
        dir.write(u"a.mp3"_s, "ID3 and more");
        break;
    case Deed::RenameTwice:
        QVERIFY(renameIn(dir, "old.mp3", "new.mp3"));
        QVERIFY(renameIn(dir, "a.mp3", "old.mp3"));
        break;
    }

    if (told.isEmpty()) {
        // The system queues a change at once, so none is queued.
        QVERIFY(!watch.hasChanges());
        QCOMPARE(calls, 0);
    } else {
        QTRY_COMPARE(calls, 1);
        QVERIFY(watch.hasChanges());
    }
    const platform::FolderChanges changes = watch.takeChanges();
    QCOMPARE(changes.changes, told);
    QVERIFY(!changes.overflowed);
    QVERIFY(!watch.hasChanges());
}

// The program's own renames wake nobody: they are kept apart, marked, until the folder is
// read again, which forgets them.
void TestFolderWatch::ownRenamesAreKeptApartWhilePaused()
{
    TempDirectory dir;
    dir.writeAll({u"a.mp3"_s, u"b.mp3"_s, u"c.mp3"_s});
    platform::InotifyFolderWatch watch;
    int calls = 0;
    watch.setListener([&] { ++calls; });
    QVERIFY(watch.watch(dir.rawPath()).ok());

    // Another program's change before the pause stays another's.
    dir.write(u"d.mp3"_s);
    watch.pause();
    QVERIFY(renameIn(dir, "a.mp3", "x.mp3"));
    QCoreApplication::processEvents();
    QCOMPARE(calls, 0);
    watch.resume();
    QCOMPARE(calls, 1);
    QCOMPARE(watch.takeChanges().changes,
             (QList{appeared("d.mp3"), renamed("a.mp3", "x.mp3", true)}));

    // A batch reads the folder again after its renames: nothing is left to tell.
    watch.pause();
    QVERIFY(renameIn(dir, "b.mp3", "y.mp3"));
    watch.forget();
    watch.resume();
    QCOMPARE(calls, 1);
    QVERIFY(!watch.hasChanges());

    // What another program does after that reading is told again.
    QVERIFY(renameIn(dir, "c.mp3", "z.mp3"));
    QTRY_COMPARE(calls, 2);
    QCOMPARE(watch.takeChanges().changes, QList{renamed("c.mp3", "z.mp3")});
}

void TestFolderWatch::folderWhoseNameIsNotUtf8IsWatched()
{
    // "Альбом" in Windows-1251, and a folder whose name reads the same once decoded.
    const QByteArray album("\xc0\xeb\xfc\xe1\xee\xec");
    TempDirectory dir;
    dir.makeRawFolder(album);
    dir.makeRawFolder(QFile::encodeName(QFile::decodeName(album)));
    platform::InotifyFolderWatch watch;
    QVERIFY(watch.watch(dir.rawPath(album)).ok());

    const QByteArray song("\xcf\xe5\xf1\xed\xff.mp3");
    dir.writeRaw(album + '/' + song, "x");
    dir.writeRaw(QFile::encodeName(QFile::decodeName(album)) + "/twin.mp3", "x");
    QCOMPARE(watch.takeChanges().changes, QList{appeared(song)});
}

void TestFolderWatch::queueThatRanOverAsksForAWholeReading()
{
    QFile limit(u"/proc/sys/fs/inotify/max_queued_events"_s);
    if (!limit.open(QIODevice::ReadOnly))
        QSKIP("the system does not tell the length of its queue");
    const int queued = limit.readAll().trimmed().toInt();
    if (queued <= 0 || queued > 100000)
        QSKIP("the system's queue is too long to run over here");
    TempDirectory dir;
    platform::InotifyFolderWatch watch;
    QVERIFY(watch.watch(dir.rawPath()).ok());

    // Made while nobody reads the queue, as in a long command.
    const QByteArray folder = dir.rawPath();
    for (int i = 0; i <= queued; ++i) {
        const QByteArray path = folder + "/" + QByteArray::number(i) + ".mp3";
        const int file = ::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        QVERIFY(file >= 0);
        ::close(file);
    }

    QVERIFY(watch.hasChanges());
    const platform::FolderChanges changes = watch.takeChanges();
    QVERIFY(changes.overflowed);
    QVERIFY(changes.changes.isEmpty());
    QVERIFY(!changes.isEmpty());
    QVERIFY(!watch.hasChanges());
}

void TestFolderWatch::folderThatGoesAsksForAWholeReading()
{
    auto dir = std::make_unique<TempDirectory>();
    dir->write(u"a.mp3"_s);
    platform::InotifyFolderWatch watch;
    int calls = 0;
    watch.setListener([&] { ++calls; });
    QVERIFY(watch.watch(dir->rawPath()).ok());
    dir.reset();
    QTRY_VERIFY(calls > 0);
    QVERIFY(watch.takeChanges().overflowed);
}

void TestFolderWatch::folderThatCannotBeWatchedFails_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("error");
    QTest::newRow("gone") << u"gone"_s << ENOENT;
    QTest::newRow("a file") << u"a.mp3"_s << ENOTDIR;
}

void TestFolderWatch::folderThatCannotBeWatchedFails()
{
    QFETCH(QString, name);
    QFETCH(int, error);
    TempDirectory dir;
    dir.write(u"a.mp3"_s);
    platform::InotifyFolderWatch watch;
    const Outcome<void> watched = watch.watch(QFile::encodeName(dir.filePath(name)));
    QVERIFY(!watched);
    QCOMPARE(watched.failure().systemError, error);
    QVERIFY(!watch.hasChanges());
}

// Asked without the event loop, as a command asks before it relies on the listing.
void TestFolderWatch::anotherFolderStartsAfresh()
{
    TempDirectory first;
    TempDirectory second;
    platform::InotifyFolderWatch watch;
    QVERIFY(watch.watch(first.rawPath()).ok());
    first.write(u"a.mp3"_s);
    QVERIFY(watch.watch(second.rawPath()).ok());
    first.write(u"b.mp3"_s);
    QVERIFY(!watch.hasChanges());
    second.write(u"c.mp3"_s);
    QCOMPARE(watch.takeChanges().changes, QList{appeared("c.mp3")});
}

// The folders below the watched one, each change told with its folder's path below it; a
// file moved from one album to another is one change. No more than the limit are watched,
// the first ones given.
void TestFolderWatch::foldersBelowAreWatchedUpToTheLimit()
{
    TempDirectory dir;
    dir.writeAll({u"Кино/1988/a.mp3"_s, u"Кино/1989/b.mp3"_s});
    for (int i = 0; i <= platform::FolderWatch::maxFoldersBelow; ++i)
        QVERIFY(QDir(dir.path()).mkpath(u"Много/"_s + QString::number(i)));
    QList<QByteArray> below{"Кино", "Кино/1988", "Кино/1989", "Много"};
    for (int i = 0; i <= platform::FolderWatch::maxFoldersBelow; ++i)
        below.append("Много/" + QByteArray::number(i));
    platform::InotifyFolderWatch watch;
    QVERIFY(watch.watch(dir.rawPath()).ok());
    QCOMPARE(watch.watchBelow(below), platform::FolderWatch::maxFoldersBelow);

    QVERIFY(renameIn(dir, "Кино/1988/a.mp3", "Кино/1988/c.mp3"));
    QVERIFY(renameIn(dir, "Кино/1989/b.mp3", "Кино/1988/b.mp3"));
    dir.write(u"Много/0/new.mp3"_s);
    // Past the limit: not watched.
    dir.write(u"Много/1000/late.mp3"_s);
    FolderChange inAlbum = renamed("a.mp3", "c.mp3");
    inAlbum.folder = inAlbum.oldFolder = "Кино/1988";
    FolderChange betweenAlbums = renamed("b.mp3", "b.mp3");
    betweenAlbums.oldFolder = "Кино/1989";
    betweenAlbums.folder = "Кино/1988";
    FolderChange made = appeared("new.mp3");
    made.folder = "Много/0";
    QCOMPARE(watch.takeChanges().changes, (QList{inAlbum, betweenAlbums, made}));

    // Watched anew with fewer: the others are let go.
    QCOMPARE(watch.watchBelow({"Кино/1989"}), 1);
    dir.write(u"Кино/1988/gone.mp3"_s);
    dir.write(u"Кино/1989/kept.mp3"_s);
    FolderChange kept = appeared("kept.mp3");
    kept.folder = "Кино/1989";
    QCOMPARE(watch.takeChanges().changes, QList{kept});
}

QTEST_GUILESS_MAIN(TestFolderWatch)
#include "tst_folderwatch.moc"
