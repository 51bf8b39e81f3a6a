/*
 * Checks how a folder is read into sorted lists of sound files and subdirectories. A test fills a
 * temporary folder, scans it with scanMp3Files or scanDirectory, and compares names, bytes or
 * errors with what it wrote. The order is checked twice: against hand-written lists and pairs, and
 * against naturalCompare, a plain comparator that sorts some hundreds of random names separately
 * from the scan. The tests depend on no order among themselves; the one that changes the
 * process-wide default locale puts it back.
 */
#include "core/listing/directoryscan.h"
#include "tests/support/tempdirectory.h"
#include "tests/support/testservices.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {
// The listed names, or the reason the scan gave, so that a failure shows in the comparison.
QStringList mp3Files(const QString &directory)
{
    const Outcome<QList<ListedFile>> files =
        scanMp3Files(TestServices::machine(), QFile::encodeName(directory));
    // A failed scan gives a list of one entry, not an empty one, so a check with isEmpty() fails
    // on it as well.
    return files ? shownNames(files.value()) : QStringList{u"failed: "_s + files.failure().reason};
}
} // namespace

// Qt Test finds the tests as private slots. A slot ending in _data runs before the test of the
// same name and fills a table; the test then runs once for each row and reads it with QFETCH.
class TestDirectoryScan : public QObject {
    Q_OBJECT

private slots:
    void listsOnlyMp3FilesInAnyCase();
    void listsEverySoundFileByChoice();
    void sortsWithoutRegardToCase_data();
    void sortsWithoutRegardToCase();
    void emptyAndMissingDirectories();
    void orderIsCaseFoldedCodeUnits();
    void numbersSortByValue_data();
    void numbersSortByValue();
    void folderOfNumberedNamesInNaturalOrder();
    void leavesOutSpecialFiles();
    void listsSubdirectoriesAndLinksToThem();
    void keepsEachNamesBytes();
    void showsEachNameFromItsBytes_data();
    void showsEachNameFromItsBytes();
    void showsEightBitNamesInTheTagsCodePage_data();
    void showsEightBitNamesInTheTagsCodePage();
};

void TestDirectoryScan::listsOnlyMp3FilesInAnyCase()
{
    TempDirectory dir;
    // Near misses stand beside the matches: song.mp3.bak has the suffix in the middle, mp3 has no
    // dot, and .hidden.mp3 is left out for its leading dot.
    dir.writeAll({u"b.mp3"_s, u"A.MP3"_s, u"c.Mp3"_s, u"notes.txt"_s, u"song.mp3.bak"_s,
                  u".hidden.mp3"_s, u"mp3"_s});
    // The suffix alone is not enough: a directory and a link without a target are left out, while
    // a link to a regular file is listed under the link's own name.
    QVERIFY(QDir(dir.path()).mkdir(u"folder.mp3"_s));
    QVERIFY(QFile::link(dir.filePath(u"b.mp3"_s), dir.filePath(u"link.mp3"_s)));
    QVERIFY(QFile::link(dir.filePath(u"gone"_s), dir.filePath(u"broken.mp3"_s)));

    QCOMPARE(mp3Files(dir.path()),
             (QStringList{u"A.MP3"_s, u"b.mp3"_s, u"c.Mp3"_s, u"link.mp3"_s}));
}

void TestDirectoryScan::listsEverySoundFileByChoice()
{
    TempDirectory dir;
    // film.m4v differs from a sound suffix by one letter, and flac is a bare word without a dot;
    // both must stay out even when all sound files are asked for.
    dir.writeAll({u"a.FLAC"_s, u"b.ogg"_s, u"c.Opus"_s, u"d.mp3"_s, u"e.m4a"_s, u"f.WMA"_s,
                  u"g.wv"_s, u"h.aiff"_s, u"notes.txt"_s, u"i.flac.bak"_s, u"film.m4v"_s,
                  u".hidden.flac"_s, u"flac"_s, u"j.wav"_s});
    // A failed scan becomes an empty list here. Both expected lists have entries, so a failure
    // cannot pass unnoticed.
    const auto listed = [&](FileKinds kinds) {
        return shownNames(scanMp3Files(TestServices::machine(), QFile::encodeName(dir.path()),
                                       CodePage::Auto, kinds)
                              .valueOr({}));
    };
    QCOMPARE(listed(FileKinds::Mp3Only), QStringList{u"d.mp3"_s});
    QCOMPARE(listed(FileKinds::Audio),
             (QStringList{u"a.FLAC"_s, u"b.ogg"_s, u"c.Opus"_s, u"d.mp3"_s, u"e.m4a"_s, u"f.WMA"_s,
                          u"g.wv"_s, u"h.aiff"_s, u"j.wav"_s}));
}

void TestDirectoryScan::sortsWithoutRegardToCase_data()
{
    // The expectations are the same in every row: the order must not follow the default locale.
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("C locale") << QLocale::c();
    QTest::newRow("Russian") << QLocale(QLocale::Russian, QLocale::Russia);
    QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates);
}

void TestDirectoryScan::sortsWithoutRegardToCase()
{
    QFETCH(QLocale, locale);
    // A default-constructed QLocale is the current default, so it must be taken before setDefault
    // replaces it.
    const QLocale previous;
    QLocale::setDefault(locale);
    // QCOMPARE and QVERIFY return from the function when they fail; the guard restores the locale
    // on that path too, so later tests do not inherit it.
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
    // Plain code units would give the reverse: Я is U+042F and а is U+0430. Only folded to я,
    // U+044F, does it come after а.
    QVERIFY(names.indexOf(u"абрикос.mp3"_s) < names.indexOf(u"Яблоко.mp3"_s));
    // The same for Latin: Z is 0x5A and b is 0x62, so without folding Zeta would come first.
    QVERIFY(names.indexOf(u"Zeta.mp3"_s) > names.indexOf(u"b.mp3"_s));
    QCOMPARE(names, mp3Files(dir.path()));
}

void TestDirectoryScan::emptyAndMissingDirectories()
{
    TempDirectory dir;
    // The folder has an entry, but none that counts: the scan succeeds with an empty list.
    dir.write(u"readme.txt"_s);
    QVERIFY(mp3Files(dir.path()).isEmpty());
    // A directory that cannot be read is a failure with the system's reason, not an empty
    // list.
    const Outcome<QList<ListedFile>> missing =
        scanMp3Files(TestServices::machine(), QFile::encodeName(dir.filePath(u"no-such-folder"_s)));
    QVERIFY(!missing);
    QCOMPARE(missing.failure().systemError, ENOENT);
    QCOMPARE(missing.failure().reason, Failure::fromErrno(ENOENT).reason);
    // A path that exists but is a regular file must fail with an error of its own, distinct from
    // that of a missing path.
    const Outcome<DirectoryListing> notADirectory =
        scanDirectory(TestServices::machine(), QFile::encodeName(dir.filePath(u"readme.txt"_s)));
    QVERIFY(!notADirectory);
    QCOMPARE(notADirectory.failure().systemError, ENOTDIR);
}

namespace {

// The natural order spelled out on QStrings: case-folded code units with ё as е, each run of
// ASCII digits compared by its value, then the runs' leading zeros, then code units.
int naturalCompare(const QString &a, const QString &b)
{
    // Folding comes first and turns Ё into ё, so one replacement covers both letters.
    const auto fold = [](const QString &name) { return name.toCaseFolded().replace(u'ё', u'е'); };
    const QString x = fold(a), y = fold(b);
    const auto digit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    // One entry for each pair of digit runs met at the same place, holding the number of leading
    // zeros dropped. Both lists grow together, so they have equal length when they are compared.
    QList<qsizetype> zerosX, zerosY;
    qsizetype i = 0, j = 0;
    while (i < x.size() && j < y.size()) {
        if (digit(x[i]) && digit(y[j])) {
            // Moves k past the whole run, notes its leading zeros and returns the digits that
            // remain.
            const auto run = [&](const QString &s, qsizetype &k, QList<qsizetype> &zeros) {
                const qsizetype start = k;
                while (k < s.size() && digit(s[k]))
                    ++k;
                qsizetype first = start;
                // Stops before the last digit, so a run of zeros keeps one: 00 gives 0 with one
                // zero dropped, and 007 gives 7 with two.
                while (first < k - 1 && s[first] == u'0')
                    ++first;
                zeros.append(first - start);
                return s.mid(first, k - first);
            };
            const QString p = run(x, i, zerosX), q = run(y, j, zerosY);
            // Without leading zeros the longer run is the larger number, and runs of equal length
            // compare as text just as they do by value. Nothing is converted to an integer, so no
            // run is too long.
            if (p.size() != q.size())
                return p.size() < q.size() ? -1 : 1;
            if (const int c = p.compare(q))
                return c;
            continue;
        }
        // A digit against a letter or a sign is also decided here, by code unit.
        if (x[i] != y[j])
            return x[i] < y[j] ? -1 : 1;
        ++i;
        ++j;
    }
    // One name is used up and equal so far, so the shorter one goes first.
    if (i < x.size() || j < y.size())
        return i < x.size() ? 1 : -1;
    // Reached only when the names agree in everything but zeros and letter case. The first run
    // that differs decides: a2b02.mp3 gives 0, 1, 0 and a02b2.mp3 gives 1, 0, 0, the last entry
    // being the 3 of the suffix, so a2b02.mp3 goes first.
    if (zerosX != zerosY)
        return zerosX < zerosY ? -1 : 1;
    // The original names, not the folded ones, settle what is left, so only identical names
    // compare equal and the order is total.
    return a.compare(b);
}

} // namespace

// The order is natural order after case folding, with ё as е, ties by code units, in every
// locale. Random names with long common prefixes, digits, Cyrillic, letters outside the BMP
// and private-use letters (which code units and UTF-8 order differently) check that the sort
// keys keep exactly that order.
void TestDirectoryScan::orderIsCaseFoldedCodeUnits()
{
    // No piece holds a dot or a slash, so no name made of them is hidden or points to another
    // folder. U+10400 and U+10428 are one letter in two cases, both outside the BMP.
    const QStringList pieces{
        u"a"_s,      u"A"_s, u"b"_s,          u"_"_s,          u"0"_s,          u"9"_s,
        u"ж"_s,      u"Ж"_s, u"ё"_s,          u"Ё"_s,          u"ß"_s,          u"é"_s,
        u"É"_s,      u" "_s, u"\U0001D11E"_s, u"\U00010400"_s, u"\U00010428"_s, u"\uE000"_s,
        u"\uFF21"_s, u"~"_s, u"1"_s,          u"00"_s,         u"12"_s,         u"-"_s};
    // A fixed seed gives the same names in each run, so a failure can be repeated.
    QRandomGenerator random(7);
    QStringList names;
    TempDirectory dir;
    while (names.size() < 400) {
        QString name = random.bounded(2) ? u"a common prefix of twenty "_s : QString();
        for (int i = 0, n = 1 + random.bounded(6); i < n; ++i)
            name += pieces.at(random.bounded(pieces.size()));
        name += random.bounded(2) ? u".mp3"_s : u".MP3"_s;
        // A repeated name would write the same file again, and the expected list would then be
        // longer than the folder's.
        if (!names.contains(name)) {
            names.append(name);
            dir.write(name);
        }
    }
    std::sort(names.begin(), names.end(),
              [](const QString &a, const QString &b) { return naturalCompare(a, b) < 0; });
    QCOMPARE(mp3Files(dir.path()), names);
}

void TestDirectoryScan::numbersSortByValue_data()
{
    // The two names stand in the order the listing must give them.
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");

    QTest::newRow("one digit before two") << u"2.mp3"_s << u"10.mp3"_s;
    QTest::newRow("after a word") << u"Глава 9.mp3"_s << u"Глава 10.mp3"_s;
    QTest::newRow("letter case still does not count") << u"track 2.mp3"_s << u"Track 10.mp3"_s;
    // Both names begin with еж once folded, so 2 against 10 decides.
    QTest::newRow("ё as е, then the number") << u"Ёж 2.mp3"_s << u"еж 10.mp3"_s;
    QTest::newRow("three digits") << u"99.mp3"_s << u"100.mp3"_s;
    QTest::newRow("every run by its value") << u"v1.9.mp3"_s << u"v1.10.mp3"_s;
    QTest::newRow("zero before one") << u"0.mp3"_s << u"1.mp3"_s;
    QTest::newRow("leading zeros break a tie") << u"2.mp3"_s << u"02.mp3"_s;
    // The values are equal, and the next character decides before any zeros are looked at: the
    // dot, 0x2E, is below a, 0x61.
    QTest::newRow("leading zeros only break ties") << u"02.mp3"_s << u"2a.mp3"_s;
    QTest::newRow("leading zeros run by run") << u"a2b02.mp3"_s << u"a02b2.mp3"_s;
    QTest::newRow("more zeros later") << u"0.mp3"_s << u"00.mp3"_s;
    QTest::newRow("padded and plain") << u"01 Intro.mp3"_s << u"2 Song.mp3"_s;
    // The largest unsigned 64-bit value and the one after it: a number parsed into 64 bits would
    // overflow on the second.
    QTest::newRow("beyond 64 bits")
        << u"18446744073709551615.mp3"_s << u"18446744073709551616.mp3"_s;
    QTest::newRow("long before short") << u"9.mp3"_s << u"123456789012345678901234567890.mp3"_s;
    QTest::newRow("digits before letters") << u"1.mp3"_s << u"a.mp3"_s;
    QTest::newRow("equal but for case: code units") << u"A 1.mp3"_s << u"a 1.mp3"_s;
}

void TestDirectoryScan::numbersSortByValue()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    // Written in both orders, so that the order of the directory cannot decide.
    for (const bool reversed : {false, true}) {
        // Each direction gets a new folder, so nothing remains of the first pass.
        TempDirectory dir;
        dir.writeAll(reversed ? QStringList{second, first} : QStringList{first, second});
        QCOMPARE(mp3Files(dir.path()), (QStringList{first, second}));
    }
}

void TestDirectoryScan::folderOfNumberedNamesInNaturalOrder()
{
    const QStringList expected{u"1.mp3"_s,         u"01.mp3"_s,         u"2.mp3"_s,
                               u"9.MP3"_s,         u"10.mp3"_s,         u"11.mp3"_s,
                               u"100.mp3"_s,       u"Track 1-2.mp3"_s,  u"Track 1-10.mp3"_s,
                               u"track 2-1.mp3"_s, u"Track 10-1.mp3"_s, u"Глава 1.mp3"_s,
                               u"глава 2.mp3"_s,   u"Глава 9.mp3"_s,    u"Глава 10.mp3"_s,
                               u"Глава 10a.mp3"_s, u"Глава 12.mp3"_s,   u"Глава 100.mp3"_s,
                               u"Трек 001.mp3"_s,  u"Трек 2.mp3"_s,     u"Трек 003.mp3"_s};
    TempDirectory dir;
    QStringList shuffled = expected;
    // The global generator is seeded anew in each run, so the order of writing varies while the
    // expected order stays fixed.
    std::shuffle(shuffled.begin(), shuffled.end(), *QRandomGenerator::global());
    dir.writeAll(shuffled);
    for (const QString &folder : {u"Диск 10"_s, u"Диск 2"_s, u"Диск 1"_s})
        QVERIFY(QDir(dir.path()).mkdir(folder));
    QCOMPARE(mp3Files(dir.path()), expected);
    // The folder tree lists subdirectories in the same order.
    const QStringList folders{u"Диск 1"_s, u"Диск 2"_s, u"Диск 10"_s};
    const Outcome<DirectoryListing> listing =
        scanDirectory(TestServices::machine(), QFile::encodeName(dir.path()));
    QVERIFY(listing);
    QCOMPARE(shownNames(listing.value().subdirectories), folders);
    QCOMPARE(shownNames(listing.value().mp3Files), expected);
}

void TestDirectoryScan::leavesOutSpecialFiles()
{
    TempDirectory dir;
    dir.write(u"song.mp3"_s);
    // A named pipe has a fitting suffix but is not a regular file, and the link to it must be
    // judged by its target.
    QVERIFY(mkfifo(QFile::encodeName(dir.filePath(u"pipe.mp3"_s)).constData(), 0600) == 0);
    QVERIFY(QFile::link(dir.filePath(u"pipe.mp3"_s), dir.filePath(u"to-pipe.mp3"_s)));
    // The link is made before its target; it only has to resolve by the time of the scan.
    QVERIFY(QFile::link(dir.filePath(u"folder"_s), dir.filePath(u"to-folder.mp3"_s)));
    QVERIFY(QDir(dir.path()).mkdir(u"folder"_s));
    QCOMPARE(mp3Files(dir.path()), QStringList{u"song.mp3"_s});
}

void TestDirectoryScan::listsSubdirectoriesAndLinksToThem()
{
    TempDirectory dir;
    QDir root(dir.path());
    // gamma.mp3 is a directory and belongs among the subdirectories whatever its suffix; .hidden
    // belongs in neither list.
    for (const QString &name : {u"beta"_s, u"Alpha"_s, u".hidden"_s, u"gamma.mp3"_s})
        QVERIFY(root.mkdir(name));
    dir.writeAll({u"song.mp3"_s, u"notes"_s});
    QVERIFY(QFile::link(dir.filePath(u"beta"_s), dir.filePath(u"link to beta"_s)));
    // This link leads to a sound file, but its own name has no suffix, so it is in neither list.
    QVERIFY(QFile::link(dir.filePath(u"song.mp3"_s), dir.filePath(u"link to song"_s)));
    QVERIFY(QFile::link(dir.filePath(u"gone"_s), dir.filePath(u"broken"_s)));

    // One reading gives both lists.
    const Outcome<DirectoryListing> read =
        scanDirectory(TestServices::machine(), QFile::encodeName(dir.path()));
    QVERIFY(read);
    const DirectoryListing &listing = read.value();
    QCOMPARE(shownNames(listing.subdirectories),
             (QStringList{u"Alpha"_s, u"beta"_s, u"gamma.mp3"_s, u"link to beta"_s}));
    QCOMPARE(listing.mp3Files, QList<ListedFile>{listedFileNamed(u"song.mp3"_s)});
}

void TestDirectoryScan::keepsEachNamesBytes()
{
    // A name that is not UTF-8 and the name its lossy decoding gives: two files, listed
    // apart, each with its own bytes; the first shown in Windows-1251.
    TempDirectory dir;
    // C0 and FF never occur in UTF-8, so each decodes to U+FFFD, whose own UTF-8 is EF BF BD, the
    // bytes of the second name. A listing keyed by decoded text would confuse the two files.
    dir.writeRaw("\xc0\xff.mp3", "raw");
    dir.writeRaw("\xef\xbf\xbd\xef\xbf\xbd.mp3", "twin");
    dir.writeRaw("ok.mp3", "utf-8");
    const Outcome<QList<ListedFile>> files =
        scanMp3Files(TestServices::machine(), QFile::encodeName(dir.path()));
    QVERIFY(files);
    QCOMPARE(files.value(),
             (QList<ListedFile>{{"ok.mp3", u"ok.mp3"_s},
                                {"\xc0\xff.mp3", u"Ая.mp3"_s},
                                {"\xef\xbf\xbd\xef\xbf\xbd.mp3", u"\uFFFD\uFFFD.mp3"_s}}));
}

// The listing keeps a text of its own only for a name that its UTF-8 does not show as it
// stands; every name shows as shownFileName shows it.
void TestDirectoryScan::showsEachNameFromItsBytes_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("ownText");
    QTest::newRow("ASCII") << QByteArray("Song 1.mp3") << u"Song 1.mp3"_s << false;
    QTest::newRow("Cyrillic") << QByteArray("Кино.mp3") << u"Кино.mp3"_s << false;
    QTest::newRow("outside the BMP")
        << QByteArray("\xf0\x9f\x8e\xb5.mp3") << u"\U0001F3B5.mp3"_s << false;
    // The literal is split because a is a hexadecimal digit and would otherwise be read as part of
    // the escape before it.
    QTest::newRow("a byte order mark first") << QByteArray("\xef\xbb\xbf"
                                                           "a.mp3")
                                             << u"a.mp3"_s << false;
    QTest::newRow("a line feed") << QByteArray("a\nb.mp3") << u"a\u240Ab.mp3"_s << true;
    QTest::newRow("a C1 control") << QByteArray("a\xc2\x85\xc2\x90.mp3") << u"a\u2424\uFFFD.mp3"_s
                                  << true;
    QTest::newRow("a line separator")
        << QByteArray("a\xe2\x80\xa8.mp3") << u"a\u2424.mp3"_s << true;
    QTest::newRow("U+FDD1 and DEL")
        << QByteArray("a\xef\xb7\x91\x7f.mp3") << u"a\uFFFD\u2421.mp3"_s << true;
    QTest::newRow("Windows-1251") << QByteArray("\xc0\xff.mp3") << u"Ая.mp3"_s << true;
}

void TestDirectoryScan::showsEachNameFromItsBytes()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, shown);
    QFETCH(bool, ownText);
    TempDirectory dir;
    dir.writeRaw(name, "song");
    const Outcome<QList<ListedFile>> files =
        scanMp3Files(TestServices::machine(), QFile::encodeName(dir.path()));
    QVERIFY(files);
    QCOMPARE(files.value().size(), 1);
    const ListedFile &file = files.value().first();
    QCOMPARE(file.name, name);
    QCOMPARE(file.shown(), shown);
    // With a single file in the folder, the listing must agree with decoding that name by itself.
    QCOMPARE(file.shown(), shownFileName(name));
    QCOMPARE(!file.ownText.isNull(), ownText);
    QVERIFY(showsAs(file, shown));
    // One letter more must not match: the whole text is compared, not its beginning.
    QVERIFY(!showsAs(file, shown + u'x'));
}

void TestDirectoryScan::showsEightBitNamesInTheTagsCodePage_data()
{
    // The names are written in encoding, scanned with page, and expected to read as readAs.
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
    // The names are shown garbled on purpose: a page chosen by hand wins over what detection would
    // find.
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
        // The suffix is added as ASCII bytes, which are the same in all these code pages.
        written.append(QByteArray(encoder.encode(title)) + ".mp3");
        dir.writeRaw(written.last(), "song");
    }
    dir.writeRaw("plain.mp3", "ascii");
    const Outcome<QList<ListedFile>> files =
        scanMp3Files(TestServices::machine(), QFile::encodeName(dir.path()), page);
    QVERIFY(files);
    QCOMPARE(files.value().size(), titles.size() + 1);
    QStringDecoder decoder(readAs.constData());
    for (const ListedFile &file : files.value()) {
        // The expected text is decoded from the bytes of the listed file itself, so the check does
        // not depend on the order of the list.
        const QString expected =
            file.name == "plain.mp3" ? u"plain.mp3"_s : QString(decoder.decode(file.name));
        QCOMPARE(file.shown(), expected);
    }
}

// Runs without a GUI application, so no display is needed. The moc output is included below
// because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestDirectoryScan)
#include "tst_directoryscan.moc"
