#include "core/directoryscan.h"
#include "tests/support/tempdirectory.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {
// The listed names, or the reason the scan gave, so that a failure shows in the comparison.
QStringList mp3Files(const QString &directory)
{
    const Outcome<QList<ListedFile>> files = scanMp3Files(directory);
    return files ? shownNames(files.value()) : QStringList{u"failed: "_s + files.failure().reason};
}
} // namespace

class TestDirectoryScan : public QObject {
    Q_OBJECT

private slots:
    void listsOnlyMp3FilesInAnyCase();
    void sortsWithoutRegardToCase_data();
    void sortsWithoutRegardToCase();
    void emptyAndMissingDirectories();
    void orderIsCaseFoldedCodeUnits();
    void leavesOutSpecialFiles();
    void listsSubdirectoriesAndLinksToThem();
    void keepsEachNamesBytes();
    void showsEightBitNamesInTheTagsCodePage_data();
    void showsEightBitNamesInTheTagsCodePage();
};

void TestDirectoryScan::listsOnlyMp3FilesInAnyCase()
{
    TempDirectory dir;
    dir.writeAll({u"b.mp3"_s, u"A.MP3"_s, u"c.Mp3"_s, u"notes.txt"_s, u"song.mp3.bak"_s,
                  u".hidden.mp3"_s, u"mp3"_s});
    QVERIFY(QDir(dir.path()).mkdir(u"folder.mp3"_s));
    QVERIFY(QFile::link(dir.filePath(u"b.mp3"_s), dir.filePath(u"link.mp3"_s)));
    QVERIFY(QFile::link(dir.filePath(u"gone"_s), dir.filePath(u"broken.mp3"_s)));

    QCOMPARE(mp3Files(dir.path()),
             (QStringList{u"A.MP3"_s, u"b.mp3"_s, u"c.Mp3"_s, u"link.mp3"_s}));
}

void TestDirectoryScan::sortsWithoutRegardToCase_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("C locale") << QLocale::c();
    QTest::newRow("Russian") << QLocale(QLocale::Russian, QLocale::Russia);
    QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates);
}

void TestDirectoryScan::sortsWithoutRegardToCase()
{
    QFETCH(QLocale, locale);
    const QLocale previous;
    QLocale::setDefault(locale);
    const auto restore = qScopeGuard([&] { QLocale::setDefault(previous); });
    TempDirectory dir;
    dir.writeAll({u"b.mp3"_s, u"a.mp3"_s, u"B.mp3"_s, u"A.mp3"_s, u"10.mp3"_s, u"2.mp3"_s,
                  u"Яблоко.mp3"_s, u"абрикос.mp3"_s, u"Zeta.mp3"_s, u"Жук.mp3"_s, u"Ель.mp3"_s,
                  u"Ёж.mp3"_s});
    const QStringList names = mp3Files(dir.path());
    QCOMPARE(names.size(), 12);
    // Ё sorts with Е, as in a Russian dictionary, not after Я.
    QCOMPARE(names.mid(names.indexOf(u"Ёж.mp3"_s), 3),
             (QStringList{u"Ёж.mp3"_s, u"Ель.mp3"_s, u"Жук.mp3"_s}));
    // Letter case does not decide the order: both spellings of a sit together before b.
    QCOMPARE(qAbs(names.indexOf(u"a.mp3"_s) - names.indexOf(u"A.mp3"_s)), 1);
    QVERIFY(names.indexOf(u"a.mp3"_s) < names.indexOf(u"b.mp3"_s));
    QVERIFY(names.indexOf(u"A.mp3"_s) < names.indexOf(u"b.mp3"_s));
    QVERIFY(names.indexOf(u"абрикос.mp3"_s) < names.indexOf(u"Яблоко.mp3"_s));
    QVERIFY(names.indexOf(u"Zeta.mp3"_s) > names.indexOf(u"b.mp3"_s));
    QCOMPARE(names, mp3Files(dir.path()));
}

void TestDirectoryScan::emptyAndMissingDirectories()
{
    TempDirectory dir;
    dir.write(u"readme.txt"_s);
    QVERIFY(mp3Files(dir.path()).isEmpty());
    // A directory that cannot be read is a failure with the system's reason, not an empty
    // list.
    const Outcome<QList<ListedFile>> missing = scanMp3Files(dir.filePath(u"no-such-folder"_s));
    QVERIFY(!missing);
    QCOMPARE(missing.failure().systemError, ENOENT);
    QCOMPARE(missing.failure().reason, QString::fromLocal8Bit(std::strerror(ENOENT)));
    const Outcome<DirectoryListing> notADirectory = scanDirectory(dir.filePath(u"readme.txt"_s));
    QVERIFY(!notADirectory);
    QCOMPARE(notADirectory.failure().systemError, ENOTDIR);
}

// The order is the one of QString's comparison after case folding, with ё as е, ties by
// code units, in every locale. Random names with long common prefixes, Cyrillic, letters outside
// the BMP and private-use letters (which code units and UTF-8 order differently) check that the
// sort keys keep exactly that order.
void TestDirectoryScan::orderIsCaseFoldedCodeUnits()
{
    const QStringList pieces{
        u"a"_s,          u"A"_s,          u"b"_s,          u"_"_s,      u"0"_s,      u"9"_s, u"ж"_s,
        u"Ж"_s,          u"ё"_s,          u"Ё"_s,          u"ß"_s,      u"é"_s,      u"É"_s, u" "_s,
        u"\U0001D11E"_s, u"\U00010400"_s, u"\U00010428"_s, u"\uE000"_s, u"\uFF21"_s, u"~"_s};
    QRandomGenerator random(7);
    QStringList names;
    TempDirectory dir;
    while (names.size() < 300) {
        QString name = random.bounded(2) ? u"a common prefix of twenty "_s : QString();
        for (int i = 0, n = 1 + random.bounded(6); i < n; ++i)
            name += pieces.at(random.bounded(pieces.size()));
        name += random.bounded(2) ? u".mp3"_s : u".MP3"_s;
        if (!names.contains(name)) {
            names.append(name);
            dir.write(name);
        }
    }
    const auto key = [](const QString &name) { return name.toCaseFolded().replace(u'ё', u'е'); };
    std::sort(names.begin(), names.end(), [&](const QString &a, const QString &b) {
        const int c = key(a).compare(key(b));
        return c != 0 ? c < 0 : a < b;
    });
    QCOMPARE(mp3Files(dir.path()), names);
}

void TestDirectoryScan::leavesOutSpecialFiles()
{
    TempDirectory dir;
    dir.write(u"song.mp3"_s);
    QVERIFY(mkfifo(QFile::encodeName(dir.filePath(u"pipe.mp3"_s)).constData(), 0600) == 0);
    QVERIFY(QFile::link(dir.filePath(u"pipe.mp3"_s), dir.filePath(u"to-pipe.mp3"_s)));
    QVERIFY(QFile::link(dir.filePath(u"folder"_s), dir.filePath(u"to-folder.mp3"_s)));
    QVERIFY(QDir(dir.path()).mkdir(u"folder"_s));
    QCOMPARE(mp3Files(dir.path()), QStringList{u"song.mp3"_s});
}

void TestDirectoryScan::listsSubdirectoriesAndLinksToThem()
{
    TempDirectory dir;
    QDir root(dir.path());
    for (const QString &name : {u"beta"_s, u"Alpha"_s, u".hidden"_s, u"gamma.mp3"_s})
        QVERIFY(root.mkdir(name));
    dir.writeAll({u"song.mp3"_s, u"notes"_s});
    QVERIFY(QFile::link(dir.filePath(u"beta"_s), dir.filePath(u"link to beta"_s)));
    QVERIFY(QFile::link(dir.filePath(u"song.mp3"_s), dir.filePath(u"link to song"_s)));
    QVERIFY(QFile::link(dir.filePath(u"gone"_s), dir.filePath(u"broken"_s)));

    // One reading gives both lists.
    const Outcome<DirectoryListing> read = scanDirectory(dir.path());
    QVERIFY(read);
    const DirectoryListing &listing = read.value();
    QCOMPARE(listing.subdirectories,
             (QStringList{u"Alpha"_s, u"beta"_s, u"gamma.mp3"_s, u"link to beta"_s}));
    QCOMPARE(listing.mp3Files, QList<ListedFile>{listedFileNamed(u"song.mp3"_s)});
}

void TestDirectoryScan::keepsEachNamesBytes()
{
    // A name that is not UTF-8 and the name its lossy decoding gives: two files, listed
    // apart, each with its own bytes; the first shown in Windows-1251.
    TempDirectory dir;
    dir.writeRaw("\xc0\xff.mp3", "raw");
    dir.writeRaw("\xef\xbf\xbd\xef\xbf\xbd.mp3", "twin");
    dir.writeRaw("ok.mp3", "utf-8");
    const Outcome<QList<ListedFile>> files = scanMp3Files(dir.path());
    QVERIFY(files);
    QCOMPARE(files.value(),
             (QList<ListedFile>{{"ok.mp3", u"ok.mp3"_s},
                                {"\xc0\xff.mp3", u"Ая.mp3"_s},
                                {"\xef\xbf\xbd\xef\xbf\xbd.mp3", u"\uFFFD\uFFFD.mp3"_s}}));
}

void TestDirectoryScan::showsEightBitNamesInTheTagsCodePage_data()
{
    QTest::addColumn<QByteArray>("encoding");
    QTest::addColumn<CodePage>("page");
    QTest::addColumn<QByteArray>("readAs");
    // Names copied from old systems in each code page: detected from all names together,
    // or read in the code page chosen by hand.
    QTest::newRow("Windows-1251, detected")
        << QByteArray("windows-1251") << CodePage::Auto << QByteArray("windows-1251");
    QTest::newRow("KOI8-R, detected")
        << QByteArray("koi8-r") << CodePage::Auto << QByteArray("koi8-r");
    QTest::newRow("CP866, detected")
        << QByteArray("ibm866") << CodePage::Auto << QByteArray("ibm866");
    QTest::newRow("KOI8-R, chosen")
        << QByteArray("koi8-r") << CodePage::Koi8R << QByteArray("koi8-r");
    QTest::newRow("KOI8-R, Windows-1251 chosen")
        << QByteArray("koi8-r") << CodePage::Windows1251 << QByteArray("windows-1251");
}

void TestDirectoryScan::showsEightBitNamesInTheTagsCodePage()
{
    QFETCH(QByteArray, encoding);
    QFETCH(CodePage, page);
    QFETCH(QByteArray, readAs);
    const QStringList titles = {u"Звезда по имени Солнце"_s, u"Группа крови"_s, u"Кукушка"_s,
                                u"Пачка сигарет"_s};
    TempDirectory dir;
    QStringEncoder encoder(encoding.constData());
    QList<QByteArray> written;
    for (const QString &title : titles) {
        written.append(QByteArray(encoder.encode(title)) + ".mp3");
        dir.writeRaw(written.last(), "song");
    }
    dir.writeRaw("plain.mp3", "ascii");
    const Outcome<QList<ListedFile>> files = scanMp3Files(dir.path(), page);
    QVERIFY(files);
    QCOMPARE(files.value().size(), titles.size() + 1);
    QStringDecoder decoder(readAs.constData());
    for (const ListedFile &file : files.value()) {
        const QString expected =
            file.name == "plain.mp3" ? u"plain.mp3"_s : QString(decoder.decode(file.name));
        QCOMPARE(file.shown, expected);
    }
}

QTEST_GUILESS_MAIN(TestDirectoryScan)
#include "tst_directoryscan.moc"
