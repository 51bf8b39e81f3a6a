/*
 * Checks the rules that turn a text into a file name for a Unix or a Windows kind of file system.
 * Each method whose name ends in _data fills a table, and QtTest calls the method without that
 * ending once per row, which fetches the columns by name. The rows cover replaced and dropped
 * characters, refusal of ready names, the choice of system by file system type and the cut to 255
 * bytes. The last test applies that choice to real directories.
 */
#include "core/names/filenamerules.h"
#include "core/platform/posixfilesystem.h"
#include "tests/support/tempdirectory.h"

#include <QDir>
#include <QFile>
#include <QStorageInfo>
#include <QTest>

using namespace Qt::StringLiterals;

using System = FileNameRules::System;

class TestFileNameRules : public QObject {
    Q_OBJECT

private slots:
    void characters_data();
    void characters();
    void accepts_data();
    void accepts();
    void fileSystemTypes_data();
    void fileSystemTypes();
    void cutTo255Bytes_data();
    void cutTo255Bytes();
    void directoryOnThisMachine();
};

void TestFileNameRules::characters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("onUnix");
    QTest::addColumn<QString>("onWindows");

    QTest::newRow("slash") << u"AC/DC"_s << u"AC-DC"_s << u"AC-DC"_s;
    QTest::newRow("backslash") << u"a\\b"_s << u"a-b"_s << u"a-b"_s;
    // The _s literal carries its own length, so the NUL does not end the text and all ten
    // characters reach the rules.
    QTest::newRow("controls and NUL go")
        << u"a\u0000b\u0001c\u001fd\u007fe\u009f"_s << u"abcde"_s << u"abcde"_s;
    // U+0085 is a C1 control like U+009F of the row before, yet it counts as a line break: it
    // leaves a blank instead of vanishing.
    QTest::newRow("line breaks become blanks")
        << u"a\nb\rc\u2028d\u2029e\u0085f"_s << u"a b c d e f"_s << u"a b c d e f"_s;
    QTest::newRow("the editor's frame and object marks")
        << u"a\ufdd0b\ufdd1c\ufdefd\ufffce"_s << u"a b c d e"_s << u"a b c d e"_s;
    QTest::newRow("tab") << u"a\tb"_s << u"a b"_s << u"a b"_s;
    QTest::newRow("Windows' reserved characters")
        << u"<a>: \"b\" | c? *"_s << u"<a>: \"b\" | c? *"_s << u"-a-- -b- - c- -"_s;
    QTest::newRow("trailing dots and blanks")
        << u"Vol. 1 ... "_s << u"Vol. 1 ... "_s << u"Vol. 1"_s;
    QTest::newRow("leading dots stay")
        << u"...и так далее"_s << u"...и так далее"_s << u"...и так далее"_s;
    // The whole text is a trailing run, so Windows is left with an empty name, and characters()
    // expects accepts() to take even that.
    QTest::newRow("nothing but dots") << u".."_s << u".."_s << QString();
    QTest::newRow("letters of any script, no-break space")
        << u"Кино\u00a0— Звезда 🌟"_s << u"Кино\u00a0— Звезда 🌟"_s << u"Кино\u00a0— Звезда 🌟"_s;
}

void TestFileNameRules::characters()
{
    QFETCH(QString, text);
    QFETCH(QString, onUnix);
    QFETCH(QString, onWindows);
    QCOMPARE(FileNameRules(System::Unix).apply(text), onUnix);
    QCOMPARE(FileNameRules(System::Windows).apply(text), onWindows);
    // What the rules make of a text is a name their file system takes.
    QVERIFY(FileNameRules(System::Windows).accepts(onWindows));
}

void TestFileNameRules::accepts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("onWindows");

    QTest::newRow("plain") << u"01 - Кино - Группа крови.mp3"_s << true;
    QTest::newRow("dots and blanks inside") << u"Vol. 1 . mp3"_s << true;
    for (const char16_t c : u"<>:\"|?*")
        QTest::addRow("%c", char(c)) << u"a"_s + QChar(c) + u"b.mp3"_s << false;
    QTest::newRow("tab") << u"a\tb.mp3"_s << false;
    QTest::newRow("trailing dot") << u"a.mp3."_s << false;
    QTest::newRow("trailing blank") << u"a.mp3 "_s << false;
    // accepts() is looser than apply() here: apply() turns U+0085 into a blank, but a ready name
    // that holds it passes.
    QTest::newRow("C1 control stays") << u"a\u0085b.mp3"_s << true;
}

void TestFileNameRules::accepts()
{
    QFETCH(QString, name);
    QFETCH(bool, onWindows);
    // A Unix file system takes every name the rename lets through.
    QVERIFY(FileNameRules(System::Unix).accepts(name));
    QCOMPARE(FileNameRules(System::Windows).accepts(name), onWindows);
    QCOMPARE(FileNameRules::mayBeRefused(name), !onWindows);
}

void TestFileNameRules::fileSystemTypes_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<System>("system");
    for (const char *type :
         {"vfat", "msdos", "exfat", "ntfs", "ntfs3", "fuseblk", "fuse.fusefat", "cifs", "VFAT"})
        QTest::newRow(type) << QByteArray(type) << System::Windows;
    for (const char *type : {"ext4", "btrfs", "xfs", "tmpfs", "nfs4", "fuse.sshfs", ""})
        QTest::newRow(type) << QByteArray(type) << System::Unix;
}

void TestFileNameRules::fileSystemTypes()
{
    QFETCH(QByteArray, type);
    QFETCH(System, system);
    QCOMPARE(FileNameRules::systemOfType(type), system);
}

void TestFileNameRules::cutTo255Bytes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");

    // The limit leaves room for the four bytes of .mp3: 255 - 4 = 251. Two-byte letters fill 250
    // of these, so 125 of the 200 stay and one byte goes unused.
    const QString cyrillic = QString(200, u'я'); // 2 bytes each
    QTest::newRow("fits") << QString(125, u'я') << QString(125, u'я');
    QTest::newRow("Cyrillic cut between letters") << cyrillic << QString(125, u'я');
    QTest::newRow("odd start: no half letter") << u"a"_s + cyrillic << u"a"_s + QString(125, u'я');
    QTest::newRow("ASCII to the byte") << QString(300, u'a') << QString(251, u'a');
    // After 249 bytes two are left, too few for a star of four, so it goes whole.
    QTest::newRow("a surrogate pair is never split")
        << QString(249, u'a') + u"🌟🌟"_s << QString(249, u'a');
    // The e alone would fit as byte 250, but its accent takes two more and ends at 252, so letter
    // and accent go together.
    QTest::newRow("a letter keeps its accent")
        << QString(249, u'a') + u"e\u0301"_s + u"x"_s << QString(249, u'a');
    // 248 bytes of letters and two blanks make 250, and the last letter would end at 252. The
    // blanks become trailing only through the cut, so on Windows stripping has to come after it.
    QTest::newRow("trailing blank after the cut goes on Windows only")
        << QString(124, u'я') + u"  ж"_s << QString(124, u'я') + u"  "_s;
}

void TestFileNameRules::cutTo255Bytes()
{
    QFETCH(QString, text);
    QFETCH(QString, name);
    const QString cut = FileNameRules(System::Unix).apply(text);
    QCOMPARE(cut, name);
    QVERIFY((cut + u".mp3"_s).toUtf8().size() <= 255);
    const QString windows = FileNameRules(System::Windows).apply(text);
    QVERIFY(!windows.endsWith(u' '));
    QVERIFY(cut.startsWith(windows));
}

void TestFileNameRules::directoryOnThisMachine()
{
    // Qt's own answer is the expected value, so the test does not assume which file system the
    // temporary directory lies on.
    const QByteArray type = QStorageInfo(QDir::tempPath()).fileSystemType();
    const platform::PosixFileSystem machine;
    QCOMPARE(FileNameRules::forDirectory(machine, QFile::encodeName(QDir::tempPath())).system(),
             FileNameRules::systemOfType(type));
    QCOMPARE(FileNameRules::forDirectory(machine, "/no/such/directory/anywhere").system(),
             System::Unix);
    // A folder whose name is not UTF-8 is on the mount of the folder that holds it.
    TempDirectory dir;
    dir.makeRawFolder("\xff");
    // The byte 0xff never occurs in UTF-8, so a path that went through QString would no longer
    // name this folder; the raw bytes have to reach the lookup.
    const Outcome<QByteArray> ofRaw = machine.fileSystemType(dir.rawPath("\xff"));
    QVERIFY(ofRaw);
    QCOMPARE(ofRaw.value(), QStorageInfo(dir.path()).fileSystemType());
    // The type comes from the file system handed in, not from the machine's mount table.
    class MountedFat : public platform::PosixFileSystem {
        Outcome<QByteArray> fileSystemType(const QByteArray &) const override
        {
            return QByteArray("fuseblk");
        }
    } fat;
    QCOMPARE(FileNameRules::forDirectory(fat, QFile::encodeName(QDir::tempPath())).system(),
             System::Windows);
}

QTEST_APPLESS_MAIN(TestFileNameRules)
#include "tst_filenamerules.moc"
