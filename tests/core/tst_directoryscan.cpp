#include "directoryscan.h"
#include "tempdirectory.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTest>

using namespace Qt::StringLiterals;

class TestDirectoryScan : public QObject {
    Q_OBJECT

private slots:
    void listsOnlyMp3FilesInAnyCase();
    void sortsWithoutRegardToCase_data();
    void sortsWithoutRegardToCase();
    void emptyAndMissingDirectories();
};

void TestDirectoryScan::listsOnlyMp3FilesInAnyCase()
{
    TempDirectory dir;
    dir.writeAll({u"b.mp3"_s, u"A.MP3"_s, u"c.Mp3"_s, u"notes.txt"_s, u"song.mp3.bak"_s,
                  u".hidden.mp3"_s, u"mp3"_s});
    QVERIFY(QDir(dir.path()).mkdir(u"folder.mp3"_s));
    QVERIFY(QFile::link(dir.filePath(u"b.mp3"_s), dir.filePath(u"link.mp3"_s)));
    QVERIFY(QFile::link(dir.filePath(u"gone"_s), dir.filePath(u"broken.mp3"_s)));

    QCOMPARE(scanMp3Files(dir.path()),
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
                  u"Яблоко.mp3"_s, u"абрикос.mp3"_s, u"Zeta.mp3"_s});
    const QStringList names = scanMp3Files(dir.path());
    QCOMPARE(names.size(), 9);
    // Letter case does not decide the order: both spellings of a sit together before b.
    QCOMPARE(qAbs(names.indexOf(u"a.mp3"_s) - names.indexOf(u"A.mp3"_s)), 1);
    QVERIFY(names.indexOf(u"a.mp3"_s) < names.indexOf(u"b.mp3"_s));
    QVERIFY(names.indexOf(u"A.mp3"_s) < names.indexOf(u"b.mp3"_s));
    QVERIFY(names.indexOf(u"абрикос.mp3"_s) < names.indexOf(u"Яблоко.mp3"_s));
    QVERIFY(names.indexOf(u"Zeta.mp3"_s) > names.indexOf(u"b.mp3"_s));
    QCOMPARE(names, scanMp3Files(dir.path()));
}

void TestDirectoryScan::emptyAndMissingDirectories()
{
    TempDirectory dir;
    dir.write(u"readme.txt"_s);
    QVERIFY(scanMp3Files(dir.path()).isEmpty());
    QVERIFY(scanMp3Files(dir.filePath(u"no-such-folder"_s)).isEmpty());
}

QTEST_GUILESS_MAIN(TestDirectoryScan)
#include "tst_directoryscan.moc"
