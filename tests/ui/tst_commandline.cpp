/*
 * Checks how a command line becomes StartOptions: the folder to open, the texts to print, and
 * whether the program exits and with what code. The first test lays out a real folder and makes it
 * the working directory, so that relative paths, files and missing names are resolved against the
 * disk. The help and subfolder tests need no files of their own and parse fixed arguments. All of
 * them pass the arguments as bytes, program name first, with the machine's own file system.
 */
#include "tests/support/tempdirectory.h"
#include "tests/support/testservices.h"
#include "ui/app/commandline.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void parsesWhatToOpen_data();
    void parsesWhatToOpen();
    void helpNamesTheProgramAndItsOptions();
    void subfoldersAreAskedForByEitherName_data();
    void subfoldersAreAskedForByEitherName();
};

void TestCommandLine::parsesWhatToOpen_data()
{
    QTest::addColumn<QStringList>("arguments"); // after the program's name; %1 is the folder
    QTest::addColumn<QString>("folder");        // %1 is the test folder
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("exits");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("missing"); // the path the window says it cannot find

    QTest::newRow("no argument") << QStringList{} << QString() << QString() << QString() << false
                                 << 0 << QString();
    QTest::newRow("a folder") << QStringList{u"%1/Альбом"_s} << u"%1/Альбом"_s << QString()
                              << QString() << false << 0 << QString();
    QTest::newRow("a folder with a trailing slash")
        << QStringList{u"%1/Альбом/"_s} << u"%1/Альбом"_s << QString() << QString() << false << 0
        << QString();
    QTest::newRow("a file opens its folder")
        << QStringList{u"%1/Альбом/01 Песня.mp3"_s} << u"%1/Альбом"_s << QString() << QString()
        << false << 0 << QString();
    QTest::newRow("a relative path") << QStringList{u"Альбом"_s} << u"%1/Альбом"_s << QString()
                                     << QString() << false << 0 << QString();
    // The root begins with a slash, so the URL gets its three. The escapes are the UTF-8 bytes of
    // "Альбом"; "%90" among them could pass for a place marker too, but arg() fills only the
    // lowest number, which is %1.
    QTest::newRow("a file URL") << QStringList{u"file://%1/%D0%90%D0%BB%D1%8C%D0%B1%D0%BE%D0%BC"_s}
                                << u"%1/Альбом"_s << QString() << QString() << false << 0
                                << QString();
    // A missing path is no reason to exit: the folder stays empty, and the path is reported twice,
    // in the error text and by itself for the window.
    QTest::newRow("a missing path starts in the working directory")
        << QStringList{u"%1/нет"_s} << QString() << QString()
        << u"kolvane: нет такого файла или папки: %1/нет\n"_s << false << 0 << u"%1/нет"_s;
    QTest::newRow("two paths open the first")
        << QStringList{u"%1/Альбом"_s, u"%1"_s} << u"%1/Альбом"_s << QString()
        << u"kolvane: открывается только первая папка, остальное не учтено: %1\n"_s << false << 0
        << QString();
    QTest::newRow("--version") << QStringList{u"--version"_s} << QString() << u"Kolvane 1.0\n"_s
                               << QString() << true << 0 << QString();
    // The version wins over the folder beside it: the program exits with 0 and no folder is set.
    QTest::newRow("-v beside a folder")
        << QStringList{u"%1"_s, u"-v"_s} << QString() << u"Kolvane 1.0\n"_s << QString() << true
        << 0 << QString();
    // Unlike a missing path, this ends the program with code 1. The option is quoted without its
    // dashes.
    QTest::newRow("an unknown option")
        << QStringList{u"--frobnicate"_s} << QString() << QString()
        << u"kolvane: неизвестный параметр «frobnicate»\nПодробнее: kolvane --help\n"_s << true << 1
        << QString();
}

void TestCommandLine::parsesWhatToOpen()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, folder);
    QFETCH(QString, output);
    QFETCH(QString, error);
    QFETCH(bool, exits);
    QFETCH(int, exitCode);
    QFETCH(QString, missing);

    TempDirectory dir;
    QVERIFY(QDir(dir.path()).mkdir(u"Альбом"_s));
    dir.write(u"Альбом/01 Песня.mp3"_s);
    // The temporary folder may be reached through a symbolic link, while a relative path is
    // resolved from the real working directory. With the canonical form, one expected text fits
    // both kinds of argument.
    const QString root = QDir(dir.path()).canonicalPath();
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(root));
    QList<QByteArray> argv{"kolvane"};
    for (const QString &argument : std::as_const(arguments))
        argv.append(QFile::encodeName(argument.arg(root)));

    const StartOptions options = parseCommandLine(argv, TestServices::machine());
    // The working directory belongs to the whole process. It is put back before the first
    // comparison, since a failed one returns at once.
    QDir::setCurrent(previous);
    // Only a text that is not empty has a %1 to fill in; an empty one is compared as it stands.
    QCOMPARE(options.folder, QFile::encodeName(folder.isEmpty() ? folder : folder.arg(root)));
    QCOMPARE(options.output, output);
    QCOMPARE(options.error, error.isEmpty() ? error : error.arg(root));
    QCOMPARE(options.exits, exits);
    QCOMPARE(options.exitCode, exitCode);
    QCOMPARE(options.missing, missing.isEmpty() ? missing : missing.arg(root));
}

void TestCommandLine::helpNamesTheProgramAndItsOptions()
{
    for (const QString &option : {u"--help"_s, u"-h"_s}) {
        const StartOptions options = parseCommandLine(
            {"/usr/libexec/kolvane/kolvane", option.toUtf8()}, TestServices::machine());
        QVERIFY(options.exits);
        QCOMPARE(options.exitCode, 0);
        QVERIFY(options.error.isEmpty());
        // In the program's language, and naming the program as users type it.
        QCOMPARE(options.output.section(u'\n', 0, 0),
                 u"Использование: kolvane [параметры] [папка | файл]"_s);
        // On a failure the whole help text is printed, so one can see what stands in place of the
        // words looked for.
        for (const QString &shown :
             {u"Параметры:"_s, u"--version"_s, u"--help"_s, u"-r, --subfolders"_s,
              u"Показать файлы и всех вложенных папок."_s, u"Аргументы:"_s,
              u"Папка, которую открыть"_s})
            QVERIFY2(options.output.contains(shown), qPrintable(options.output));
        QVERIFY2(!options.output.contains(u"Usage"_s), qPrintable(options.output));
    }
}

void TestCommandLine::subfoldersAreAskedForByEitherName_data()
{
    QTest::addColumn<QList<QByteArray>>("arguments");
    QTest::addColumn<bool>("subfolders");
    QTest::newRow("-r before the folder") << QList<QByteArray>{"-r", "."} << true;
    QTest::newRow("--subfolders after it") << QList<QByteArray>{".", "--subfolders"} << true;
    QTest::newRow("alone") << QList<QByteArray>{"-r"} << true;
    QTest::newRow("not asked") << QList<QByteArray>{"."} << false;
}

void TestCommandLine::subfoldersAreAskedForByEitherName()
{
    QFETCH(QList<QByteArray>, arguments);
    QFETCH(bool, subfolders);
    // The name is put in front here because the rows hold only what follows it.
    const StartOptions options =
        parseCommandLine(QList<QByteArray>{"kolvane"} + arguments, TestServices::machine());
    QCOMPARE(options.subfolders, subfolders);
    QVERIFY(!options.exits);
    QCOMPARE(options.error, QString());
    // Holds in both directions: "-r" alone asks for subfolders but leaves the folder empty, and
    // any row with "." must give one.
    QCOMPARE(options.folder.isEmpty(), !arguments.contains("."));
}

// Parsing needs no window, so the suite runs without a display.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
