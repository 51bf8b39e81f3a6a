#include "core/listing/treescan.h"
#include "tests/support/tempdirectory.h"
#include "tests/support/testservices.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QStringEncoder>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <sys/mount.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// The listing as the file list shows it: each file by its path below the chosen folder.
QStringList shownPaths(const DirectoryListing &listing)
{
    QStringList paths;
    for (const ListedFile &file : listing.mp3Files)
        paths.append(listing.folders.shownPathOf(file));
    return paths;
}

QStringList texts(const QList<QByteArray> &paths)
{
    QStringList shown;
    for (const QByteArray &path : paths)
        shown.append(QString::fromUtf8(path));
    return shown;
}

// A file system on which the folders named in unreadable cannot be opened, as folders of
// another user at mode 700 cannot (the tests may run as root, whom no mode stops).
class UnreadableFolders : public platform::PosixFileSystem {
public:
    explicit UnreadableFolders(QSet<QByteArray> names) : m_names(std::move(names)) {}
    Outcome<platform::OpenedFolder> openFolderBelow(const platform::DirectoryHandle &parent,
                                                    const QByteArray &name) const override
    {
        if (m_names.contains(name))
            return Failure::fromErrno(EACCES);
        return PosixFileSystem::openFolderBelow(parent, name);
    }

private:
    QSet<QByteArray> m_names;
};

// A file system that gives a folder's entries sorted by their bytes, forwards or backwards,
// whatever the disk's own order: which folder a walk comes to first then is known.
class EntriesInOrder : public platform::PosixFileSystem {
public:
    explicit EntriesInOrder(bool backwards) : m_backwards(backwards) {}
    Outcome<void> readFolder(const platform::DirectoryHandle &folder, const EntryFilter &wanted,
                             const FolderEntrySink &add) const override
    {
        struct Entry {
            QByteArray name;
            platform::EntryKind kind;
            bool link;
        };
        QList<Entry> entries;
        const Outcome<void> read = PosixFileSystem::readFolder(
            folder, wanted, [&](QByteArrayView name, platform::EntryKind kind, bool link) {
                entries.append({name.toByteArray(), kind, link});
            });
        std::sort(entries.begin(), entries.end(), [this](const Entry &a, const Entry &b) {
            return m_backwards ? b.name < a.name : a.name < b.name;
        });
        for (const Entry &entry : entries)
            add(entry.name, entry.kind, entry.link);
        return read;
    }

private:
    bool m_backwards;
};

// A mount made for one test and gone with it; not made where the test may not mount.
class TestMount {
public:
    TestMount(const QString &source, const QString &target, const char *type, unsigned long flags)
        : m_target(QFile::encodeName(target))
    {
        m_mounted = ::mount(QFile::encodeName(source).constData(), m_target.constData(), type,
                            flags, nullptr) == 0;
    }
    ~TestMount()
    {
        if (m_mounted)
            ::umount2(m_target.constData(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }

private:
    QByteArray m_target;
    bool m_mounted = false;
};

// What a tree holds beside its albums, which the listing leaves out.
enum class Beside {
    LinkToFolder, // a symbolic link to another folder of the tree
    DotFolder,    // a folder whose name begins with "."
    OtherDevice,  // a file system mounted below (tmpfs)
    BindMount,    // a folder of the tree mounted once more below it
    Unreadable,   // a folder that cannot be opened
    TooDeep,      // folders below the 64th level
};

} // namespace

Q_DECLARE_METATYPE(Beside)

class TestTreeScan : public QObject {
    Q_OBJECT

private slots:
    void listsEveryFolderInTreeOrder_data();
    void listsEveryFolderInTreeOrder();
    void leavesOutWhatIsNotTheTrees_data();
    void leavesOutWhatIsNotTheTrees();
    void folderMetTwiceIsListedUnderItsFirstPath_data();
    void folderMetTwiceIsListedUnderItsFirstPath();
    void showsEightBitNamesInOneCodePageForTheWholeTree();
    void chosenFolderMayBeALinkAndMustBeReadable();
    void folderAloneIsTheTableWithOneRow();
};

void TestTreeScan::listsEveryFolderInTreeOrder_data()
{
    QTest::addColumn<int>("threads");
    QTest::newRow("one thread") << 1;
    QTest::newRow("eight threads") << 8;
}

// A folder's own files in natural order, then its subfolders in natural order, each the
// same way within; every folder read gets a row, also one without files.
void TestTreeScan::listsEveryFolderInTreeOrder()
{
    QFETCH(int, threads);
    TempDirectory dir;
    dir.writeAll({u"b.mp3"_s, u"A.mp3"_s, u"notes.txt"_s, u"10 альбом/1.mp3"_s,
                  u"2 альбом/10.mp3"_s, u"2 альбом/9.mp3"_s, u"Кино/1988 - Группа крови/02.mp3"_s,
                  u"Кино/1988 - Группа крови/01.mp3"_s, u"Кино/1987/01.mp3"_s, u"Кино/Кино.mp3"_s,
                  u"Аквариум/cover.jpg"_s});
    QVERIFY(QDir(dir.path()).mkpath(u"Пусто/Пусто внутри"_s));
    QVERIFY(QFile::link(dir.filePath(u"b.mp3"_s), dir.filePath(u"Кино/ссылка.mp3"_s)));

    const Outcome<DirectoryListing> read =
        scanTree(TestServices::machine(), QFile::encodeName(dir.path()), CodePage::Auto,
                 FileKinds::Mp3Only, {threads});
    QVERIFY(read);
    const DirectoryListing &listing = read.value();
    QCOMPARE(shownPaths(listing),
             (QStringList{u"A.mp3"_s, u"b.mp3"_s, u"2 альбом/9.mp3"_s, u"2 альбом/10.mp3"_s,
                          u"10 альбом/1.mp3"_s, u"Кино/Кино.mp3"_s, u"Кино/ссылка.mp3"_s,
                          u"Кино/1987/01.mp3"_s, u"Кино/1988 - Группа крови/01.mp3"_s,
                          u"Кино/1988 - Группа крови/02.mp3"_s}));
    // Each file keeps its own name; its folder is a row of the table.
    QCOMPARE(listing.mp3Files.at(8).shown(), u"01.mp3"_s);
    QCOMPARE(listing.folders.nameOf(listing.mp3Files.at(8).folder), u"1988 - Группа крови"_s);
    QCOMPARE(listing.folders.pathOf(listing.mp3Files.at(8).folder),
             QFile::encodeName(dir.path()) + "/Кино/1988 - Группа крови");
    QCOMPARE(listing.folders.placeOf(listing.mp3Files.at(8)), "Кино/1988 - Группа крови/01.mp3");
    QCOMPARE(listing.folders.placeOf(listing.mp3Files.at(0)), "A.mp3");
    QStringList rows;
    for (qsizetype row = 0; row < listing.folders.size(); ++row)
        rows.append(listing.folders.at(row).shown + u'@' +
                    QString::number(listing.folders.at(row).depth));
    QCOMPARE(rows, (QStringList{u"@0"_s, u"2 альбом@1"_s, u"10 альбом@1"_s, u"Аквариум@1"_s,
                                u"Кино@1"_s, u"Кино/1987@2"_s, u"Кино/1988 - Группа крови@2"_s,
                                u"Пусто@1"_s, u"Пусто/Пусто внутри@2"_s}));
    // The directory list shows the chosen folder's own subfolders, as for the folder alone.
    QCOMPARE(shownNames(listing.subdirectories),
             (QStringList{u"2 альбом"_s, u"10 альбом"_s, u"Аквариум"_s, u"Кино"_s, u"Пусто"_s}));
    QVERIFY(listing.unreadable.isEmpty());
}

void TestTreeScan::leavesOutWhatIsNotTheTrees_data()
{
    QTest::addColumn<Beside>("beside");
    QTest::addColumn<QStringList>("listed");     // beside the album's own file
    QTest::addColumn<QStringList>("unreadable"); // the folders named as unreadable
    QTest::newRow("a link to a folder is not followed")
        << Beside::LinkToFolder << QStringList{} << QStringList{};
    QTest::newRow("a dot folder is hidden") << Beside::DotFolder << QStringList{} << QStringList{};
    QTest::newRow("another file system is not entered")
        << Beside::OtherDevice << QStringList{} << QStringList{};
    QTest::newRow("a folder met again is not entered twice")
        << Beside::BindMount << QStringList{} << QStringList{};
    QTest::newRow("an unreadable folder is left out and named")
        << Beside::Unreadable << QStringList{u"Открытая/b.mp3"_s}
        << QStringList{u"Закрытая"_s, u"Открытая/Закрытая"_s};
    QStringList deep;
    QString path;
    for (int level = 1; level <= maxTreeDepth; ++level) {
        path += (level > 1 ? u"/"_s : QString()) + u"я"_s;
        if (level == maxTreeDepth)
            deep.append(path + u"/64.mp3"_s);
    }
    QTest::newRow("no deeper than 64 levels") << Beside::TooDeep << deep << QStringList{};
}

void TestTreeScan::leavesOutWhatIsNotTheTrees()
{
    QFETCH(Beside, beside);
    QFETCH(QStringList, listed);
    QFETCH(QStringList, unreadable);
    TempDirectory dir;
    dir.write(u"Альбом/a.mp3"_s);
    const platform::FileSystem *fileSystem = &TestServices::machine();
    std::optional<UnreadableFolders> guarded;
    std::optional<TestMount> mount;
    switch (beside) {
    case Beside::LinkToFolder:
        QVERIFY(QFile::link(dir.filePath(u"Альбом"_s), dir.filePath(u"Ссылка"_s)));
        break;
    case Beside::DotFolder:
        dir.write(u".скрытая/hidden.mp3"_s);
        break;
    case Beside::OtherDevice:
        QVERIFY(QDir(dir.path()).mkdir(u"Диск"_s));
        mount.emplace(u"none"_s, dir.filePath(u"Диск"_s), "tmpfs", 0);
        if (!mount->mounted())
            QSKIP("no tmpfs can be mounted here (not root)");
        dir.write(u"Диск/other.mp3"_s);
        break;
    case Beside::BindMount:
        QVERIFY(QDir(dir.path()).mkdir(u"Снова"_s));
        mount.emplace(dir.filePath(u"Альбом"_s), dir.filePath(u"Снова"_s), nullptr, MS_BIND);
        if (!mount->mounted())
            QSKIP("no bind mount can be made here (not root)");
        break;
    case Beside::Unreadable:
        dir.writeAll(
            {u"Закрытая/secret.mp3"_s, u"Открытая/b.mp3"_s, u"Открытая/Закрытая/secret.mp3"_s});
        guarded.emplace(QSet<QByteArray>{"Закрытая"});
        fileSystem = &*guarded;
        break;
    case Beside::TooDeep: {
        QString path;
        for (int level = 1; level <= maxTreeDepth + 1; ++level)
            path += (level > 1 ? u"/"_s : QString()) + u"я"_s;
        dir.write(path.section(u'/', 0, maxTreeDepth - 1) + u"/64.mp3"_s);
        dir.write(path + u"/65.mp3"_s);
        break;
    }
    }

    const Outcome<DirectoryListing> read = scanTree(*fileSystem, QFile::encodeName(dir.path()));
    QVERIFY(read);
    QCOMPARE(shownPaths(read.value()), QStringList{u"Альбом/a.mp3"_s} + listed);
    QCOMPARE(texts(read.value().unreadable), unreadable);
}

void TestTreeScan::folderMetTwiceIsListedUnderItsFirstPath_data()
{
    QTest::addColumn<bool>("backwards");
    QTest::newRow("the first path read first") << false;
    QTest::newRow("the second path read first") << true;
}

// Whichever path of a folder mounted twice the walk reads, the listing is the same: under
// the path first in the tree's order, with its subfolders.
void TestTreeScan::folderMetTwiceIsListedUnderItsFirstPath()
{
    QFETCH(bool, backwards);
    TempDirectory dir;
    dir.writeAll({u"A/a.mp3"_s, u"A/Диск 2/b.mp3"_s});
    QVERIFY(QDir(dir.path()).mkdir(u"B"_s));
    const TestMount mount(dir.filePath(u"A"_s), dir.filePath(u"B"_s), nullptr, MS_BIND);
    if (!mount.mounted())
        QSKIP("no bind mount can be made here (not root)");
    const EntriesInOrder system(backwards);
    const Outcome<DirectoryListing> read =
        scanTree(system, QFile::encodeName(dir.path()), CodePage::Auto, FileKinds::Mp3Only, {1});
    QVERIFY(read);
    QCOMPARE(shownPaths(read.value()), (QStringList{u"A/a.mp3"_s, u"A/Диск 2/b.mp3"_s}));
    QCOMPARE(read.value().folders.at(2).depth, 2);
}

void TestTreeScan::showsEightBitNamesInOneCodePageForTheWholeTree()
{
    // Too few letters in either folder alone to tell KOI8-R; together they tell it.
    TempDirectory dir;
    QStringEncoder koi8("koi8-r");
    const QStringList albums{u"Группа крови"_s, u"Звезда по имени Солнце"_s};
    const QStringList titles{u"Кукушка"_s, u"Пачка сигарет"_s};
    QStringList expected;
    for (qsizetype i = 0; i < albums.size(); ++i) {
        QVERIFY(QDir(dir.path()).mkdir(albums.at(i)));
        dir.writeRaw(QFile::encodeName(albums.at(i)) + '/' + QByteArray(koi8.encode(titles.at(i))) +
                         ".mp3",
                     "song");
        expected.append(albums.at(i) + u'/' + titles.at(i) + u".mp3"_s);
    }
    const Outcome<DirectoryListing> read =
        scanTree(TestServices::machine(), QFile::encodeName(dir.path()));
    QVERIFY(read);
    QCOMPARE(shownPaths(read.value()), expected);
}

void TestTreeScan::chosenFolderMayBeALinkAndMustBeReadable()
{
    TempDirectory dir;
    dir.write(u"Альбом/Диск 1/a.mp3"_s);
    QVERIFY(QFile::link(dir.filePath(u"Альбом"_s), dir.filePath(u"Ссылка"_s)));
    const Outcome<DirectoryListing> read =
        scanTree(TestServices::machine(), QFile::encodeName(dir.filePath(u"Ссылка"_s)));
    QVERIFY(read);
    QCOMPARE(shownPaths(read.value()), QStringList{u"Диск 1/a.mp3"_s});
    // The chosen folder that cannot be read fails the listing, as for the folder alone.
    const Outcome<DirectoryListing> missing =
        scanTree(TestServices::machine(), QFile::encodeName(dir.filePath(u"нет"_s)));
    QVERIFY(!missing);
    QCOMPARE(missing.failure().systemError, ENOENT);
    const Outcome<DirectoryListing> file = scanTree(
        TestServices::machine(), QFile::encodeName(dir.filePath(u"Альбом/Диск 1/a.mp3"_s)));
    QVERIFY(!file);
    QCOMPARE(file.failure().systemError, ENOTDIR);
}

// Without the subfolders the listing is the table with one row, the chosen folder, whose
// files show their names alone.
void TestTreeScan::folderAloneIsTheTableWithOneRow()
{
    TempDirectory dir;
    dir.writeAll({u"b.mp3"_s, u"a.mp3"_s, u"Кино/01.mp3"_s});
    const QByteArray path = QFile::encodeName(dir.path());
    const Outcome<DirectoryListing> read = scanDirectory(TestServices::machine(), path);
    QVERIFY(read);
    QCOMPARE(read.value().folders.size(), 1);
    QCOMPARE(read.value().folders.pathOf(0), path);
    QCOMPARE(read.value().folders.nameOf(0), QDir(dir.path()).dirName());
    QCOMPARE(shownPaths(read.value()), (QStringList{u"a.mp3"_s, u"b.mp3"_s}));
    QVERIFY(std::all_of(read.value().mp3Files.cbegin(), read.value().mp3Files.cend(),
                        [](const ListedFile &file) { return file.folder == 0; }));
}

QTEST_GUILESS_MAIN(TestTreeScan)
#include "tst_treescan.moc"
