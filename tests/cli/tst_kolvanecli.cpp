/*
 * Runs the built command-line program as a child process over temporary folders and checks its
 * exit status, its printed text, the files on disk and the rename journals. cli() drives it
 * through pipes; onTerminal() gives it a pseudo-terminal, for the tests where a question has to be
 * answered. Several tests also call the journal, rename and undo code inside this process, over
 * programStore(), the store where the child keeps its journals, so one side can write a batch that
 * the other side reads. That store is emptied before a test function or data row runs, and
 * assertions on the number of batches depend on it.
 */
#include "core/base/userdialogs.h"
#include "core/journal/journalhistory.h"
#include "core/journal/renamejournal.h"
#include "core/platform/posixfilestore.h"
#include "core/platform/services.h"
#include "core/rename/batchrename.h"
#include "core/undo/undorename.h"
#include "tests/support/programstore.h"
#include "tests/support/scripteddialogs.h"
#include "tests/support/stubworklists.h"
#include "tests/support/tagfixtures.h"
#include "tests/support/tempdirectory.h"
#include "tests/support/testservices.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// What a finished child left behind. Both streams are decoded as UTF-8, so a test can compare them
// with Cyrillic text directly.
struct Run {
    // -1 stays here when the program could not be started, and is also set when it ended by a
    // crash or a signal. No test expects -1, so neither case can pass for a real exit status.
    int exitCode = -1;
    QString out;
    QString err;
};

// The program with these arguments, standard input given (or none), in the suite's home.
Run cli(const QStringList &arguments, const QByteArray &input = {},
        const QStringList &environment = {})
{
    QProcess process;
    // With an empty list the child simply inherits this process's environment. Otherwise the given
    // variables are laid over a copy of it, so that the rest, such as the home folder and the
    // search path, stays as the suite has it.
    if (!environment.isEmpty()) {
        QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
        // Each item is NAME=VALUE, cut at the first equals sign only: "A=b=c" sets A to "b=c". A
        // variable that is already present is replaced.
        for (const QString &variable : environment)
            variables.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
        process.setProcessEnvironment(variables);
    }
    process.start(QStringLiteral(KOLVANE_CLI), arguments);
    if (!process.waitForStarted())
        return {};
    // The write channel is closed once the input is written, so a program reading names from
    // standard input sees the end of the file. Without that it would wait for more lines. Empty
    // input gives an immediate end of file.
    process.write(input);
    process.closeWriteChannel();
    // While it waits, QProcess keeps collecting both output streams, so a long plan cannot fill a
    // pipe and block the child.
    process.waitForFinished(120000);
    // exitCode() means something only after a normal exit, hence the check of exitStatus() before
    // it.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// The window's services over the same store.
struct WindowServices {
    platform::PosixFileSystem fileSystem;
    SteadyClock clock;
    // The implicit conversion lets a test hand the object itself to undoLastRename() and
    // renameBatch(). The store in it is programStore(), which is what makes a batch of the window
    // visible to the command line and the other way round.
    operator platform::Services() { return {fileSystem, programStore(), clock}; }
};

// Builds the bytes of an MP3 file in the order the formats ask for: the ID3v2 tag in front, the
// sound data, the ID3v1 tag at the very end. The title comes before the artist in the parameters,
// although the names made from them put the artist first.
QByteArray mp3(const QList<TagFixtures::Frame> &frames, const QByteArray &title,
               const QByteArray &artist)
{
    // No frames means no ID3v2 tag at all, not an empty one. Such a file has its ID3v1 tag alone
    // to take a name from.
    QByteArray bytes = frames.isEmpty() ? QByteArray() : TagFixtures::id3v2(3, frames);
    return bytes + TagFixtures::audio(1000) + TagFixtures::id3v1(title, artist);
}

// Three tagged MP3 files, and a FLAC file only --audio lists.
void writeAlbum(TempDirectory &dir)
{
    // The ID3v2 frames are Cyrillic and the ID3v1 fields Latin, so the expected names show which
    // tag was read: "Кино - Звезда" can come only from ID3v2, "Kino - Zvezda" from ID3v1 or from
    // transliteration.
    dir.write(
        u"01_kino_-_zvezda.mp3"_s,
        mp3({{"TPE1", u"Кино"_s}, {"TIT2", u"Звезда"_s}, {"TRCK", u"1"_s}}, "Zvezda", "Kino"));
    dir.write(u"02_aria_-_shtil.mp3"_s,
              mp3({{"TPE1", u"Ария"_s}, {"TIT2", u"Штиль"_s}, {"TRCK", u"2"_s}}, "Shtil", "Aria"));
    // No ID3v2 tag and so no track number: this file exercises the fall-back to ID3v1 and the
    // missing field of a pattern.
    dir.write(u"03_Queen_-_Bohemian.mp3"_s, mp3({}, "Bohemian", "Queen"));
    QFile::copy(QStringLiteral(KOLVANE_FORMAT_FIXTURES "/full.flac"),
                dir.filePath(u"04_song.flac"_s));
}

// Takes its list by value, so it can sort a temporary or a copy of a constant list. The order is
// that of the UTF-16 code units, independent of the locale, which is enough for comparing two
// lists as sets with repeats.
QStringList sorted(QStringList names)
{
    names.sort();
    return names;
}

// Two albums below the album of writeAlbum, with files of the same names and ID3v1 tags.
void writeAlbumsBelow(TempDirectory &dir)
{
    // a.mp3 appears in both folders on purpose: a program that told files apart by name alone
    // would mix the two up. Without ID3v2 tags, the titles in the expected names are the Latin
    // ones given here.
    dir.write(u"Кино/1988 - Группа крови/a.mp3"_s, mp3({}, "Gruppa krovi", "Kino"));
    dir.write(u"Кино/1988 - Группа крови/b.mp3"_s, mp3({}, "Zakroi za mnoi dver", "Kino"));
    dir.write(u"Кино/1989 - Звезда/a.mp3"_s, mp3({}, "Zvezda", "Kino"));
}

// Every file of the folder and of the folders below, by its path below the folder.
QStringList filesBelow(const TempDirectory &dir)
{
    // Hidden files are included so that a file left behind under a dot name would spoil the
    // comparison. Folders themselves are not listed. The iterator promises no order, hence the
    // sorting at the end.
    QStringList files;
    QDirIterator it(dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(dir.path()).relativeFilePath(it.next()));
    return sorted(files);
}

// The program on a terminal of its own (a pseudo-terminal), standard input the terminal or
// the file given; what it writes until the question, then the answer typed, then the rest.
struct TerminalRun {
    // -1 when the fork failed or the program was ended by a signal, as in Run.
    int exitCode = -1;
    // Standard output and standard error arrive mixed, as on a real terminal. With the default
    // terminal settings a line ends in "\r\n" here and the typed answer is echoed, so a test
    // should look for text within one line.
    QString output;
};
TerminalRun onTerminal(const QStringList &arguments, const QByteArray &answer,
                       const QString &standardInput = {}, const QByteArray &language = {})
{
    // These byte arrays own the strings that argv points into, so the list must stay unchanged and
    // alive from the filling of argv until execv().
    QList<QByteArray> bytes{QByteArray(KOLVANE_CLI)};
    for (const QString &argument : arguments)
        bytes.append(argument.toUtf8());
    std::vector<char *> argv;
    for (QByteArray &argument : bytes)
        argv.push_back(argument.data());
    // execv() finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    // Encoded before the fork, so the child has little left to do but open, redirect and exec. An
    // empty path leaves standard input on the terminal.
    const QByteArray input = QFile::encodeName(standardInput);
    int master = -1;
    // forkpty() starts the child in a session of its own, with the new terminal as its controlling
    // terminal and as its three standard streams. The parent gets the other end in master: reading
    // it gives what the program prints, writing to it is typing.
    const pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
    if (pid < 0)
        return {};
    // The child's branch never returns into the test: execv() replaces the process, and if that
    // fails _exit() ends it without running the exit handlers or flushing the buffers copied from
    // the parent. 127 is the status shells use for a command that cannot be run.
    if (pid == 0) {
        // Only standard input is replaced. Output stays on the terminal, and the terminal remains
        // the controlling one, so the program can still ask there while it reads names from the
        // file.
        if (!input.isEmpty()) {
            const int fd = ::open(input.constData(), O_RDONLY);
            ::dup2(fd, STDIN_FILENO);
        }
        // LC_ALL outranks LANG and the other LC_ variables. It is set after the fork, so the
        // test's own environment does not change.
        if (!language.isEmpty())
            ::setenv("LC_ALL", language.constData(), 1);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    // Collects everything since the start, not just the last read: the question may arrive split
    // over two reads, "[y/" and then "N]", and is still found.
    QByteArray output;
    bool answered = false;
    for (;;) {
        pollfd readable{master, POLLIN, 0};
        // Twenty seconds without any output, or an error of poll(), ends the reading, so a program
        // that hangs does not hang the suite with it.
        if (::poll(&readable, 1, 20000) <= 0)
            break;
        char buffer[4096];
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n <= 0) // EIO once the program's side of the terminal is closed
            break;
        output.append(buffer, n);
        // The question stays in the collected output, so contains() is true again after later
        // reads. The flag keeps the answer from being typed a second time.
        if (!answered && output.contains("[y/N]")) {
            answered = true;
            if (::write(master, answer.constData(), size_t(answer.size())) < 0)
                break;
        }
    }
    ::close(master);
    // The master is closed before the wait. That hangs up the terminal, which normally ends a
    // program still sitting at a question; waiting first could block for good.
    int status = 0;
    ::waitpid(pid, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, QString::fromUtf8(output)};
}

} // namespace

// Qt Test runs the private slots in the order they are declared here. A slot ending in _data fills
// a table, and the slot of the same name without the ending runs once for a row of it.
class TestKolvaneCli : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test calls this before a test function, and again before each further row of its table.
    // Tests that expect exactly one or two batches, or take the first id as their own, need the
    // store empty at that point.
    void init() { clearProgramStore(); }

    void optionSetsGiveTheirNames_data();
    void optionSetsGiveTheirNames();
    void codePageChoosesHowEightBitTagsRead_data();
    void codePageChoosesHowEightBitTagsRead();
    void dryRunShowsThePlanAndChangesNothing();
    void withoutTerminalOrYesNothingIsRenamed();
    void asksOnATerminalOnly_data();
    void asksOnATerminalOnly();
    void exitStatusTellsTheOutcome_data();
    void exitStatusTellsTheOutcome();
    void journalThatCannotBeWrittenStopsTheBatch();
    void jsonHoldsThePlanAndTheOutcome();
    void namesAreQuotedAsTheShellNeedsThem();
    void speaksEnglishUnderTheCLocaleAndRussianInRussian_data();
    void speaksEnglishUnderTheCLocaleAndRussianInRussian();
    void batchOfTheCommandLineIsUndoneByTheWindowsUndo();
    void batchOfTheWindowIsUndoneByTheCommandLine();
    void historyListsTheBatchesAndUndoTakesTheOneGiven();
    void recoverSettlesABatchCutShort();
    void interruptStopsBetweenRenamesAndSettlesTheJournal();
};

void TestKolvaneCli::initTestCase()
{
    // The window's name, under which the program keeps its journals.
    QCoreApplication::setApplicationName(u"Kolvane"_s);
    // A failure here makes Qt Test skip the test functions, so a missing program is reported once
    // and not by all of them.
    QVERIFY(QFile::exists(QStringLiteral(KOLVANE_CLI)));
}

void TestKolvaneCli::optionSetsGiveTheirNames_data()
{
    // The options go between "rename" and "--yes", input becomes standard input, and names lists
    // the whole folder as it should be afterwards. Files that were not renamed belong in it too,
    // such as the FLAC file in most rows.
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QStringList>("names");
    // Where the names hold a folder, the albums below are written too (writeAlbumsBelow);
    // "{chosen}" stands for the chosen folder's own name.
    const QString flac = u"04_song.flac"_s;
    QTest::newRow("ID3v1, numbered, with extensions")
        << QStringList{u"--id3v1"_s, u"--number"_s, u"--extension"_s} << QByteArray()
        << QStringList{u"01 - Kino - Zvezda.mp3"_s, u"02 - Aria - Shtil.mp3"_s,
                       u"03 - Queen - Bohemian.mp3"_s, flac};
    // The third file has no track number. The pattern then drops "{track}" together with the ". "
    // behind it and gives "Queen - Bohemian", not ". Queen - Bohemian".
    QTest::newRow("tag pattern: ID3v2 first, a missing field takes its separator")
        << QStringList{u"--tags"_s, u"{track}. {artist} - {title}"_s, u"--extension"_s}
        << QByteArray()
        << QStringList{u"01. Кино - Звезда.mp3"_s, u"02. Ария - Штиль.mp3"_s,
                       u"Queen - Bohemian.mp3"_s, flac};
    QTest::newRow("pattern given after an equals sign")
        << QStringList{u"--tags={artist}"_s, u"--extension"_s} << QByteArray()
        << QStringList{u"Кино.mp3"_s, u"Ария.mp3"_s, u"Queen.mp3"_s, flac};
    // "01_kino_-_zvezda.mp3" becomes "01 kino - zvezda.mp3" by the replacement and "01 Kino -
    // Zvezda.mp3" by the letter case.
    QTest::newRow("file names, replaced, letter case")
        << QStringList{u"--file-names"_s, u"--find"_s, u"_"_s, u"--replace-with"_s, u" "_s,
                       u"--case"_s,       u"title"_s}
        << QByteArray()
        << QStringList{u"01 Kino - Zvezda.mp3"_s, u"02 Aria - Shtil.mp3"_s,
                       u"03 Queen - Bohemian.mp3"_s, flac};
    // "01_kino_-_zvezda.mp3" loses its number first and is "kino_-_zvezda.mp3" when the new "01 -
    // " is put in front. In the reverse order the stripping would meet a name that already carries
    // the new number.
    QTest::newRow("steps in the order given: strip, then number")
        << QStringList{u"--file-names"_s, u"--strip-numbers"_s, u"--number"_s} << QByteArray()
        << QStringList{u"01 - kino_-_zvezda.mp3"_s, u"02 - aria_-_shtil.mp3"_s,
                       u"03 - Queen_-_Bohemian.mp3"_s, flac};
    // The second replacement works on the result of the first: "01_kino_-_zvezda" turns into
    // "01_kino - zvezda", then into "01. kino - zvezda". Were "_" replaced first, no "_-_" would
    // be left to find.
    QTest::newRow("each find with its own replacement")
        << QStringList{u"--file-names"_s,
                       u"--find"_s,
                       u"_-_"_s,
                       u"--replace-with"_s,
                       u" - "_s,
                       u"--find"_s,
                       u"_"_s,
                       u"--replace-with"_s,
                       u". "_s}
        << QByteArray()
        << QStringList{u"01. kino - zvezda.mp3"_s, u"02. aria - shtil.mp3"_s,
                       u"03. Queen - Bohemian.mp3"_s, flac};
    // The pattern asks for ".MP3" while the files end in ".mp3", so it matches only because of
    // --ignore-case. It covers the whole name, extension included, so the replacement has to write
    // ".mp3" back. For the first file the groups are 01, kino and zvezda.
    QTest::newRow("expression without regard to case")
        << QStringList{u"--file-names"_s,
                       u"--regex"_s,
                       u"--ignore-case"_s,
                       u"--find"_s,
                       u"^(\\d+)_(.+)_-_(.+)\\.MP3$"_s,
                       u"--replace-with"_s,
                       u"\\2 - \\3 (\\1).mp3"_s}
        << QByteArray()
        << QStringList{u"kino - zvezda (01).mp3"_s, u"aria - shtil (02).mp3"_s,
                       u"Queen - Bohemian (03).mp3"_s, flac};
    // "queen" must not match "Queen", so the third name stays as it was. The second pair does
    // match and shows that the replacing itself took place.
    QTest::newRow("plain find keeps letter case by default")
        << QStringList{u"--file-names"_s,
                       u"--find"_s,
                       u"queen"_s,
                       u"--replace-with"_s,
                       u"x"_s,
                       u"--find"_s,
                       u"kino"_s,
                       u"--replace-with"_s,
                       u"Kino"_s}
        << QByteArray()
        << QStringList{u"01_Kino_-_zvezda.mp3"_s, u"02_aria_-_shtil.mp3"_s,
                       u"03_Queen_-_Bohemian.mp3"_s, flac};
    // "Ария - Штиль" is swapped to "Штиль - Ария" and then written in Latin letters. The result
    // "Ariya" differs from the "Aria" of the ID3v1 tag, which proves that the ID3v2 tag was read
    // and transliterated.
    QTest::newRow("swapped and transliterated")
        << QStringList{u"--tags"_s, u"{artist} - {title}"_s, u"--swap-parts"_s, u"--translit"_s,
                       u"--extension"_s}
        << QByteArray()
        << QStringList{u"Zvezda - Kino.mp3"_s, u"Shtil - Ariya.mp3"_s, u"Bohemian - Queen.mp3"_s,
                       flac};
    // Windows line ends: the carriage return must not become part of a name, and the line end
    // after the third name must not count as a fourth, empty name, since the number of names has
    // to match the three listed files.
    QTest::newRow("names from standard input")
        << QStringList{u"--names-file"_s, u"-"_s} << "Один.mp3\r\nДва.mp3\r\nТри.mp3\r\n"_ba
        << QStringList{u"Один.mp3"_s, u"Два.mp3"_s, u"Три.mp3"_s, flac};
    // A trailing ".mp3" keeps its letters; another extension is part of the name.
    QTest::newRow("every sound file") << QStringList{u"--audio"_s, u"--file-names"_s,
                                                     u"--strip-numbers"_s, u"--case"_s, u"upper"_s}
                                      << QByteArray()
                                      << QStringList{u"KINO_-_ZVEZDA.mp3"_s, u"ARIA_-_SHTIL.mp3"_s,
                                                     u"QUEEN_-_BOHEMIAN.mp3"_s, u"SONG.FLAC"_s};
    // Each file is renamed in its own folder, each folder numbered from 01; a folder of the
    // same file names as another is its own.
    QTest::newRow("with the subfolders, each folder numbered")
        << QStringList{u"-r"_s, u"--file-names"_s, u"--strip-numbers"_s, u"--number"_s}
        << QByteArray()
        << QStringList{u"01 - kino_-_zvezda.mp3"_s,
                       u"02 - aria_-_shtil.mp3"_s,
                       u"03 - Queen_-_Bohemian.mp3"_s,
                       flac,
                       u"Кино/1988 - Группа крови/01 - a.mp3"_s,
                       u"Кино/1988 - Группа крови/02 - b.mp3"_s,
                       u"Кино/1989 - Звезда/01 - a.mp3"_s};
    // {folder} is the innermost folder of the file: "1988 - Группа крови", not "Кино" above it.
    // For files directly in the chosen folder it is that folder's own name, which the row cannot
    // know beforehand, hence "{chosen}".
    QTest::newRow("with the subfolders, each file's own folder in the pattern")
        << QStringList{u"--subfolders"_s, u"--tags"_s, u"{folder} - {title}"_s, u"--extension"_s}
        << QByteArray()
        << QStringList{u"{chosen} - Звезда.mp3"_s,
                       u"{chosen} - Штиль.mp3"_s,
                       u"{chosen} - Bohemian.mp3"_s,
                       flac,
                       u"Кино/1988 - Группа крови/1988 - Группа крови - Gruppa krovi.mp3"_s,
                       u"Кино/1988 - Группа крови/1988 - Группа крови - Zakroi za mnoi dver.mp3"_s,
                       u"Кино/1989 - Звезда/1989 - Звезда - Zvezda.mp3"_s};
}

void TestKolvaneCli::optionSetsGiveTheirNames()
{
    QFETCH(QStringList, options);
    QFETCH(QByteArray, input);
    QFETCH(QStringList, names);
    TempDirectory dir;
    writeAlbum(dir);
    // A slash in an expected name is what marks a row as working with subfolders, so a new row
    // needs no further column. It decides both what is written beforehand and how the result is
    // compared.
    const bool below = std::any_of(names.cbegin(), names.cend(),
                                   [](const QString &name) { return name.contains(u'/'); });
    if (below)
        writeAlbumsBelow(dir);
    // --yes is needed because standard input is a pipe here; without it the program renames
    // nothing and exits with 5.
    const Run run = cli(QStringList{u"rename"_s} << options << u"--yes"_s << dir.path(), input);
    QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
    if (!below) {
        QCOMPARE(sorted(dir.entries()), sorted(names));
        return;
    }
    // The temporary folder gets its name at run time, so the placeholder is filled in only now,
    // just before the comparison.
    names.replaceInStrings(u"{chosen}"_s, QDir(dir.path()).dirName());
    QCOMPARE(filesBelow(dir), sorted(names));
}

void TestKolvaneCli::codePageChoosesHowEightBitTagsRead_data()
{
    QTest::addColumn<QString>("codePage");
    QTest::addColumn<QString>("name");
    QTest::newRow("KOI8-R") << u"koi8-r"_s << u"Кино - Звезда.mp3"_s;
    // The same bytes read with the other table: 0xEB is "К" in KOI8-R but "л" in Windows-1251. The
    // garbled name is the right result here and shows that the option, not a guess at the text,
    // decides.
    QTest::newRow("Windows-1251") << u"windows-1251"_s << u"лЙОП - ъЧЕЪДБ.mp3"_s;
}

void TestKolvaneCli::codePageChoosesHowEightBitTagsRead()
{
    QFETCH(QString, codePage);
    QFETCH(QString, name);
    TempDirectory dir;
    // "Кино" and "Звезда" in KOI8-R.
    dir.write(u"a.mp3"_s, mp3({}, "\xfa\xd7\xc5\xda\xc4\xc1", "\xeb\xc9\xce\xcf"));
    const Run run = cli({u"rename"_s, u"--code-page"_s, codePage, u"--id3v1"_s, u"--extension"_s,
                         u"--yes"_s, dir.path()});
    QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
    QCOMPARE(dir.entries(), QStringList{name});
}

void TestKolvaneCli::dryRunShowsThePlanAndChangesNothing()
{
    TempDirectory dir;
    writeAlbum(dir);
    const QStringList before = dir.entries();
    const Run run = cli({u"rename"_s, u"--id3v1"_s, u"--extension"_s, u"--dry-run"_s, dir.path()});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(dir.entries(), before);
    // The old name stands bare, while the new one is in quotes because of its spaces: names in the
    // plan are quoted only where a shell would need it.
    QVERIFY2(run.out.contains(u"  01_kino_-_zvezda.mp3 → 'Kino - Zvezda.mp3'\n"_s),
             qPrintable(run.out));
    QVERIFY(run.out.contains(u"  03_Queen_-_Bohemian.mp3 → 'Queen - Bohemian.mp3'\n"_s));
    // Three and not four: the FLAC file is not listed without --audio, so it does not count as
    // unchanged either.
    QVERIFY(run.out.contains(u"Files that get a new name: 3 of 3; unchanged: 0; refused: 0.\n"_s));
    QVERIFY(run.out.endsWith(u"Dry run: nothing renamed.\n"_s));
    // A dry run must leave no journal, or a later undo would find a batch that never renamed
    // anything.
    QVERIFY(JournalHistory::batchIds(programStore()).isEmpty());
}

void TestKolvaneCli::withoutTerminalOrYesNothingIsRenamed()
{
    TempDirectory dir;
    writeAlbum(dir);
    const QStringList before = dir.entries();
    // Standard input is a pipe here, not a terminal.
    const Run run = cli({u"rename"_s, u"--id3v1"_s, u"--extension"_s, dir.path()}, "y\n");
    // The "y" waiting in the pipe is not taken for an answer: consent comes from a terminal or
    // from --yes. Status 5 is the same one a declined question gives.
    QCOMPARE(run.exitCode, 5);
    QCOMPARE(dir.entries(), before);
    QVERIFY2(run.out.endsWith(u"Nothing renamed: there is nobody to ask, standard input is not a "
                              "terminal. To rename without a question, give --yes.\n"_s),
             qPrintable(run.out));
}

void TestKolvaneCli::asksOnATerminalOnly_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("namesFromStandardInput");
    QTest::addColumn<bool>("renamed");
    QTest::newRow("yes") << "y\n"_ba << false << true;
    QTest::newRow("no") << "n\n"_ba << false << false;
    QTest::newRow("empty answer is no") << "\n"_ba << false << false;
    // Standard input is a file of names in this row, so the answer cannot come from there. It also
    // shows that the whole word "yes" is accepted, not just "y".
    QTest::newRow("names on standard input, answer from the terminal")
        << "yes\n"_ba << true << true;
}

void TestKolvaneCli::asksOnATerminalOnly()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, namesFromStandardInput);
    QFETCH(bool, renamed);
    TempDirectory dir;
    dir.writeAll({u"a.mp3"_s, u"b.mp3"_s});
    // The names file lies in a folder of its own, so it does not turn up among the entries
    // compared at the end.
    TempDirectory names;
    names.write(u"names.txt"_s, "x.mp3\ny.mp3\n");
    const QStringList step = namesFromStandardInput
                                 ? QStringList{u"--names-file"_s, u"-"_s}
                                 : QStringList{u"--file-names"_s, u"--case"_s, u"upper"_s};
    const TerminalRun run =
        onTerminal(QStringList{u"rename"_s} << step << dir.path(), answer,
                   namesFromStandardInput ? names.filePath(u"names.txt"_s) : QString());
    QVERIFY2(run.output.contains(u"Rename? [y/N] "_s), qPrintable(run.output));
    QCOMPARE(run.exitCode, renamed ? 0 : 5);
    // A declined question must leave both names alone. In the upper-case step "a.mp3" becomes
    // "A.mp3", since the trailing ".mp3" keeps its letters.
    const QStringList expected = !renamed                 ? QStringList{u"a.mp3"_s, u"b.mp3"_s}
                                 : namesFromStandardInput ? QStringList{u"x.mp3"_s, u"y.mp3"_s}
                                                          : QStringList{u"A.mp3"_s, u"B.mp3"_s};
    QCOMPARE(dir.entries(), expected);
}

void TestKolvaneCli::exitStatusTellsTheOutcome_data()
{
    // The statuses of this table: 0 for all renamed, 1 for some not renamed, 2 for wrong usage, 3
    // for nothing to do, 4 for a batch that cannot go ahead. Other tests cover 5 (nobody agreed),
    // 6 (interrupted) and 7 (the journal cannot be written). "after" is the folder's top level
    // when the program has ended.
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("said");
    QTest::addColumn<QStringList>("after");
    const QStringList ab{u"a.mp3"_s, u"b.mp3"_s};
    QTest::newRow("all done") << ab << QStringList{u"--names-file"_s, u"-"_s, u"--yes"_s}
                              << "c.mp3\nd.mp3\n"_ba << 0 << u"Files renamed: 2 of 2."_s
                              << QStringList{u"c.mp3"_s, u"d.mp3"_s};
    // A slash cannot be part of a file name, so "c/d.mp3" is refused and a.mp3 stays. The other
    // pair still goes ahead, which makes this status 1 and not 4.
    QTest::newRow("some refused") << ab << QStringList{u"--names-file"_s, u"-"_s, u"--yes"_s}
                                  << "c/d.mp3\ne.mp3\n"_ba << 1 << u"Not renamed: 1"_s
                                  << QStringList{u"a.mp3"_s, u"e.mp3"_s};
    QTest::newRow("wrong usage") << ab << QStringList{u"--file-names"_s, u"--bogus"_s}
                                 << QByteArray() << 2
                                 << u"kolvane-cli: unknown option \"--bogus\"\n"
                                    "More: kolvane-cli --help\n"_s
                                 << ab;
    // --file-names starts from the present names, and with no step after it they come out
    // unchanged.
    QTest::newRow("nothing to do")
        << ab << QStringList{u"--file-names"_s, u"--yes"_s} << QByteArray() << 3
        << u"Nothing to rename: every new name is the present one."_s << ab;
    // One name for two files stops the batch as a whole: a.mp3 is not renamed to c.mp3 although
    // its line is there.
    QTest::newRow("counts differ")
        << ab << QStringList{u"--names-file"_s, u"-"_s, u"--yes"_s} << "c.mp3\n"_ba << 4
        << u"The number of names does not match"_s << ab;
    QTest::newRow("repeated names") << ab << QStringList{u"--names-file"_s, u"-"_s, u"--yes"_s}
                                    << "c.mp3\nc.mp3\n"_ba << 4 << u"File names repeat!"_s << ab;
    // Two names that files left out of the list already have.
    const QStringList abyz{u"a.mp3"_s, u"b.mp3"_s, u"y.txt"_s, u"z.txt"_s};
    QTest::newRow("every pair refused")
        << abyz << QStringList{u"--names-file"_s, u"-"_s, u"--yes"_s} << "y.txt\nz.txt\n"_ba << 4
        << u"No file will get a new name: every rename would be refused."_s << abyz;
    QTest::newRow("names file that cannot be read")
        << ab << QStringList{u"--names-file"_s, u"/nonexistent/names.txt"_s, u"--yes"_s}
        << QByteArray() << 4 << u"No such file or folder"_s << ab;
    // The closing "--" ends the options with nothing behind it. The test function sees it and
    // leaves out the folder, which is the mistake this row is about.
    QTest::newRow("no folder") << ab << QStringList{u"--file-names"_s, u"--yes"_s, u"--"_s}
                               << QByteArray() << 2 << u"no folder given"_s << ab;
    // With the subfolders a name repeats only within one folder, and is told with it.
    const QStringList albums{u"Ария/a.mp3"_s, u"Кино/a.mp3"_s, u"Кино/b.mp3"_s};
    QTest::newRow("with the subfolders, the same name in two folders")
        << albums << QStringList{u"-r"_s, u"--names-file"_s, u"-"_s, u"--yes"_s}
        << "01.mp3\n01.mp3\n02.mp3\n"_ba << 0 << u"Files renamed: 3 of 3."_s
        << QStringList{u"Ария"_s, u"Кино"_s};
    QTest::newRow("with the subfolders, a name twice in one folder")
        << albums << QStringList{u"-r"_s, u"--names-file"_s, u"-"_s, u"--yes"_s}
        << "01.mp3\n02.mp3\n02.mp3\n"_ba << 4 << u"Folder \"Кино\", lines 2 and 3: \"02.mp3\""_s
        << QStringList{u"Ария"_s, u"Кино"_s};
}

void TestKolvaneCli::exitStatusTellsTheOutcome()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, options);
    QFETCH(QByteArray, input);
    QFETCH(int, status);
    QFETCH(QString, said);
    QFETCH(QStringList, after);
    TempDirectory dir;
    dir.writeAll(files);
    QStringList arguments = QStringList{u"rename"_s} << options;
    if (!arguments.contains(u"--"_s))
        arguments << dir.path();
    const Run run = cli(arguments, input);
    QVERIFY2(run.exitCode == status, qPrintable(run.out + run.err));
    // The reports of a batch and the complaints about usage may come on different streams, so the
    // text is looked for in both together.
    QVERIFY2((run.out + run.err).contains(said), qPrintable(run.out + run.err));
    QCOMPARE(dir.entries(), after);
}

void TestKolvaneCli::journalThatCannotBeWrittenStopsTheBatch()
{
    TempDirectory dir;
    dir.writeAll({u"a.mp3"_s});
    // A plain file where the journals' folder should be.
    const QString folder = QFile::decodeName(programStore().pathOf({}));
    // The parent has to exist for the file to be created, and the folder has to be gone, as a file
    // cannot be opened for writing where a folder stands. Opening the file creates it empty.
    QDir().mkpath(QFileInfo(folder).path());
    QDir(folder).removeRecursively();
    QFile(folder).open(QIODevice::WriteOnly);
    // A guard and not a last line, because a failed QCOMPARE returns from the function at once. A
    // file left here would keep later tests from writing their journals.
    const auto restore = qScopeGuard([&] { QFile::remove(folder); });
    const Run run =
        cli({u"rename"_s, u"--names-file"_s, u"-"_s, u"--yes"_s, dir.path()}, "b.mp3\n");
    // The journal comes before the first rename, so a batch that could not be undone later is not
    // begun: status 7, and a.mp3 keeps its name.
    QCOMPARE(run.exitCode, 7);
    QVERIFY2(run.err.contains(u"Cannot write the rename journal. Renaming has not started."_s),
             qPrintable(run.err));
    QCOMPARE(dir.entries(), QStringList{u"a.mp3"_s});
}

void TestKolvaneCli::jsonHoldsThePlanAndTheOutcome()
{
    TempDirectory dir;
    dir.writeAll({u"a.mp3"_s, u"b.mp3"_s, u"z.txt"_s});
    // The byte 0xE9 alone is not valid UTF-8, so this name has no exact text form. It is written
    // raw to see how the JSON output reports such a name.
    dir.writeRaw("\xe9.mp3", "e");
    // a.mp3 → z.txt is refused beforehand (z.txt is not listed and stays) and fails when
    // tried; the others are renamed. The third file is listed as "й.mp3" (Windows-1251).
    const Run run =
        cli({u"rename"_s, u"--names-file"_s, u"-"_s, u"--json"_s, u"--yes"_s, dir.path()},
            "z.txt\nc.mp3\nx.mp3\n");
    QCOMPARE(run.exitCode, 1);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(run.out.toUtf8(), &error);
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString() + run.out));
    const QJsonObject json = document.object();
    QCOMPARE(json.value(u"command"_s).toString(), u"rename"_s);
    QCOMPARE(json.value(u"folder"_s).toString(), dir.path());
    QCOMPARE(json.value(u"outcome"_s).toString(), u"some-failed"_s);
    QCOMPARE(json.value(u"exitStatus"_s).toInt(), 1);
    // The default true makes a missing key fail the check; with the usual default false it would
    // pass unnoticed.
    QCOMPARE(json.value(u"dryRun"_s).toBool(true), false);
    QVERIFY(json.value(u"problem"_s).isNull());

    const QJsonArray pairs = json.value(u"pairs"_s).toArray();
    QCOMPARE(pairs.size(), 3);
    // Gives an undefined value for a key that is not there, which lets the test check that
    // "oldBytes" is absent and not merely empty.
    const auto pair = [&](int k, const char *key) {
        return pairs.at(k).toObject().value(QLatin1String(key));
    };
    QCOMPARE(pair(0, "line").toInt(), 1);
    QCOMPARE(pair(0, "old").toString(), u"a.mp3"_s);
    QCOMPARE(pair(0, "new").toString(), u"z.txt"_s);
    QCOMPARE(pair(0, "outcome").toString(), u"failed"_s);
    // "oldBytes" is given only where the text does not stand for the exact bytes of the name. The
    // third pair has it: its "й.mp3" is really the byte 0xE9, written "%E9.mp3".
    QVERIFY(pair(0, "oldBytes").isUndefined());
    QCOMPARE(pair(1, "outcome").toString(), u"renamed"_s);
    QCOMPARE(pair(2, "old").toString(), u"й.mp3"_s);
    QCOMPARE(pair(2, "oldBytes").toString(), u"%E9.mp3"_s);
    QCOMPARE(pair(2, "outcome").toString(), u"renamed"_s);

    const QJsonArray refusals = json.value(u"refusals"_s).toArray();
    QCOMPARE(refusals.size(), 1);
    QCOMPARE(refusals.at(0).toObject().value(u"line"_s).toInt(), 1);
    QVERIFY(refusals.at(0)
                .toObject()
                .value(u"reason"_s)
                .toString()
                .contains(u"A file or folder that stays as it is already has the name"_s));
    // The same pair stands in both arrays. A refusal is foreseen from the plan; a failure is what
    // the system answered when the rename was tried, here EEXIST, because z.txt must not be
    // overwritten.
    const QJsonArray failures = json.value(u"failures"_s).toArray();
    QCOMPARE(failures.size(), 1);
    const QJsonObject failure = failures.at(0).toObject();
    QCOMPARE(failure.value(u"line"_s).toInt(), 1);
    QCOMPARE(failure.value(u"errno"_s).toInt(), EEXIST);
    QCOMPARE(failure.value(u"error"_s).toString(), u"EEXIST"_s);
    QCOMPARE(failure.value(u"reason"_s).toString(),
             u"A file or folder with this name already exists"_s);

    // "changing" counts the refused pair too. The outcomes add up to the pairs: 2 renamed, 1
    // failed and 0 not tried make 3.
    const QJsonObject counts = json.value(u"counts"_s).toObject();
    QCOMPARE(counts.value(u"files"_s).toInt(), 3);
    QCOMPARE(counts.value(u"changing"_s).toInt(), 3);
    QCOMPARE(counts.value(u"refused"_s).toInt(), 1);
    QCOMPARE(counts.value(u"renamed"_s).toInt(), 2);
    QCOMPARE(counts.value(u"failed"_s).toInt(), 1);
    QCOMPARE(counts.value(u"notTried"_s).toInt(), 0);
    const QJsonObject journal = json.value(u"journal"_s).toObject();
    QCOMPARE(journal.value(u"batch"_s).toString().toLatin1(),
             JournalHistory::batchIds(programStore()).value(0));
    QVERIFY(journal.value(u"settled"_s).toBool());
    // a.mp3 and z.txt are still there, the one not renamed and the other not overwritten, while
    // b.mp3 and the file with the raw byte carry their new names.
    QCOMPARE(sorted(dir.entries()), sorted({u"a.mp3"_s, u"c.mp3"_s, u"x.mp3"_s, u"z.txt"_s}));
}

// The names of the plan as `ls --quoting-style=shell-escape` writes them.
void TestKolvaneCli::namesAreQuotedAsTheShellNeedsThem()
{
    TempDirectory dir;
    // Covers what changes the quoting: spaces, both kinds of characters special to a shell, a
    // leading "#" or "~", control characters, bytes that are not UTF-8 and plain Cyrillic. A hex
    // escape in C++ runs on as long as hex digits follow, so a letter from a to f right behind one
    // would be swallowed by it.
    const QList<QByteArray> names{"plain.mp3",      "two words.mp3", "it's.mp3", "it's $x.mp3",
                                  "tab\there.mp3",  "\xe9t\xe9.mp3", "Кино.mp3", "#hash.mp3",
                                  "a#b.mp3",        "~home.mp3",     "a*b?.mp3", "del\x7f.mp3",
                                  "c1\xc2\x85.mp3", "\xe9'.mp3",     "x=y.mp3",  "a\\b.mp3"};
    for (const QByteArray &name : names)
        dir.writeRaw(name, "x");
    QProcess ls;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Under a UTF-8 locale ls prints "Кино" as it is and escapes only control characters and
    // broken bytes. The inherited locale might make it escape all Cyrillic.
    environment.insert(u"LC_ALL"_s, u"C.UTF-8"_s);
    ls.setProcessEnvironment(environment);
    ls.start(u"ls"_s, {u"-1"_s, u"--quoting-style=shell-escape"_s, dir.path()});
    QVERIFY(ls.waitForFinished());
    QStringList quoted =
        QString::fromUtf8(ls.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);

    // Every old name gets ".x" behind it, so that every pair is in the plan.
    const Run run = cli({u"rename"_s, u"--file-names"_s, u"--find"_s, u".mp3"_s,
                         u"--replace-with"_s, u".x.mp3"_s, u"--dry-run"_s, dir.path()});
    QCOMPARE(run.exitCode, 0);
    QStringList planned;
    for (const QString &line : run.out.split(u'\n')) {
        // Picks the lines of the plan out of the output: two spaces, the old name, the arrow, the
        // new name. The old name is what lies between the indent and the arrow; the summary lines
        // are passed over.
        if (line.startsWith(u"  "_s) && line.contains(u" → "_s))
            planned.append(line.mid(2).section(u" → "_s, 0, 0));
    }
    // ls and the program may list the files in different orders. Only the quoting is compared, so
    // both lists are sorted first.
    quoted.sort();
    planned.sort();
    QCOMPARE(planned, quoted);
}

void TestKolvaneCli::speaksEnglishUnderTheCLocaleAndRussianInRussian_data()
{
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QString>("helpStart");
    QTest::newRow("C.UTF-8") << QStringList{u"LC_ALL=C.UTF-8"_s} << u"Usage:\n"_s;
    // LANGUAGE asks for Russian, but the POSIX locale has to win: scripts choose it to get output
    // that does not depend on the user's language.
    QTest::newRow("POSIX, LANGUAGE Russian")
        << QStringList{u"LC_ALL=POSIX"_s, u"LANGUAGE=ru"_s} << u"Usage:\n"_s;
    QTest::newRow("Russian") << QStringList{u"LC_ALL=ru_RU.UTF-8"_s} << u"Использование:\n"_s;
}

void TestKolvaneCli::speaksEnglishUnderTheCLocaleAndRussianInRussian()
{
    QFETCH(QStringList, environment);
    QFETCH(QString, helpStart);
    const Run help = cli({u"--help"_s}, {}, environment);
    QCOMPARE(help.exitCode, 0);
    // The option names that follow are looked for in the Russian help too, so a translation must
    // leave them as they are, the values of --case included.
    QVERIFY2(help.out.startsWith(helpStart), qPrintable(help.out));
    // Every step of the names is in the help.
    for (const char *option : {"--id3v1",
                               "--tags",
                               "--file-names",
                               "--names-file",
                               "--number",
                               "--extension",
                               "--find",
                               "--replace-with",
                               "--regex",
                               "--ignore-case",
                               "--case upper|lower|sentence|title",
                               "--translit",
                               "--strip-numbers",
                               "--swap-parts",
                               "--audio",
                               "--subfolders",
                               "--code-page",
                               "--yes",
                               "--dry-run",
                               "--json"})
        QVERIFY2(help.out.contains(QLatin1String(option)), option);
    QCOMPARE(cli({u"--version"_s}).out, u"Kolvane 1.0\n"_s);
}

void TestKolvaneCli::batchOfTheCommandLineIsUndoneByTheWindowsUndo()
{
    TempDirectory dir;
    writeAlbum(dir);
    const Run run = cli({u"rename"_s, u"--id3v1"_s, u"--extension"_s, u"--yes"_s, dir.path()});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(dir.entries().contains(u"Kino - Zvezda.mp3"_s));
    // The window's undo, in another folder, over the same history.
    TempDirectory elsewhere;
    // The window stands in a different folder, so the undo can find the batch only through the
    // shared history, not through the folder on show.
    StubWorkLists lists(elsewhere.path());
    ScriptedDialogs dialogs;
    WindowServices services;
    undoLastRename(lists, dialogs, services);
    // The first dialog text has to be the question. value(0) gives an empty string when no dialog
    // was shown, so the check fails cleanly and does not index an empty list.
    QCOMPARE(dialogs.texts().value(0), u"Вернуть файлам прежние имена?"_s);
    QCOMPARE(sorted(dir.entries()), sorted({u"01_kino_-_zvezda.mp3"_s, u"02_aria_-_shtil.mp3"_s,
                                            u"03_Queen_-_Bohemian.mp3"_s, u"04_song.flac"_s}));
    // The undo also takes the window to the folder whose files it renamed back.
    QCOMPARE(QFile::decodeName(lists.currentDirectoryPath()), dir.path());
}

void TestKolvaneCli::batchOfTheWindowIsUndoneByTheCommandLine()
{
    TempDirectory dir;
    dir.writeAll({u"a.mp3"_s, u"b.mp3"_s});
    StubWorkLists lists(dir.path());
    // One name for a line, in the order of the listed files, as in a names file: a.mp3 gets c.mp3
    // and b.mp3 gets d.mp3.
    lists.setNamesText(u"c.mp3\nd.mp3\n"_s);
    ScriptedDialogs dialogs;
    WindowServices services;
    renameBatch(lists, dialogs, services);
    QCOMPARE(dir.entries(), (QStringList{u"c.mp3"_s, u"d.mp3"_s}));
    // No batch id is given, so the program takes the last one. A second undo then finds nothing to
    // take back and exits with 3.
    const Run run = cli({u"undo"_s, u"--yes"_s});
    QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
    QVERIFY2(run.out.contains(u"The old names are back. Files: 2."_s), qPrintable(run.out));
    QCOMPARE(dir.entries(), (QStringList{u"a.mp3"_s, u"b.mp3"_s}));
    // Nothing is left to take back.
    QCOMPARE(cli({u"undo"_s, u"--yes"_s}).exitCode, 3);
}

void TestKolvaneCli::historyListsTheBatchesAndUndoTakesTheOneGiven()
{
    TempDirectory first;
    TempDirectory second;
    first.writeAll({u"a.mp3"_s});
    second.writeAll({u"b.mp3"_s});
    QCOMPARE(
        cli({u"rename"_s, u"--names-file"_s, u"-"_s, u"-y"_s, first.path()}, "x.mp3\n").exitCode,
        0);
    QCOMPARE(
        cli({u"rename"_s, u"--names-file"_s, u"-"_s, u"-y"_s, second.path()}, "y.mp3\n").exitCode,
        0);
    // The ids come oldest first: the checks below take ids.at(0) for the batch in the first
    // folder.
    const QList<QByteArray> ids = JournalHistory::batchIds(programStore());
    QCOMPARE(ids.size(), 2);

    const Run history = cli({u"history"_s, u"--json"_s});
    QCOMPARE(history.exitCode, 0);
    // Output that is not JSON gives an empty document and so an empty array, which the check of
    // the size then catches.
    const QJsonArray batches =
        QJsonDocument::fromJson(history.out.toUtf8()).object().value(u"batches"_s).toArray();
    QCOMPARE(batches.size(), 2);
    QCOMPARE(batches.at(0).toObject().value(u"batch"_s).toString().toLatin1(), ids.at(0));
    QCOMPARE(batches.at(0).toObject().value(u"folder"_s).toString(), first.path());
    QCOMPARE(batches.at(0).toObject().value(u"state"_s).toString(), u"finished"_s);
    QCOMPARE(batches.at(0).toObject().value(u"done"_s).toInt(), 1);
    QCOMPARE(batches.at(0).toObject().value(u"needed"_s).toInt(), 1);

    // The older batch by the start of its id; the newer stays as it is.
    const Run undo = cli({u"undo"_s, u"--yes"_s, QString::fromLatin1(ids.at(0).first(20))});
    // The batch undone is not the latest one, so this also shows that a later batch in another
    // folder does not stand in the way. The start of an id is enough as long as it fits a single
    // batch.
    QVERIFY2(undo.exitCode == 0, qPrintable(undo.out + undo.err));
    QCOMPARE(first.entries(), QStringList{u"a.mp3"_s});
    QCOMPARE(second.entries(), QStringList{u"y.mp3"_s});
    const Run text = cli({u"history"_s});
    QVERIFY2(text.out.contains(QString::fromLatin1(ids.at(0)) + u"  "_s), qPrintable(text.out));
    QVERIFY(text.out.contains(u"  undone  1 of 1  "_s + first.path() + u"\n"_s));
    QVERIFY(text.out.contains(u"  finished  1 of 1  "_s + second.path() + u"\n"_s));
    // Once more: it is undone already.
    const Run again = cli({u"undo"_s, u"--yes"_s, QString::fromLatin1(ids.at(0))});
    // Asking for a batch that is undone already gives 4, unlike the 3 of an undo without an id
    // that finds nothing left.
    QCOMPARE(again.exitCode, 4);
    QVERIFY2(again.err.contains(u"It is undone already."_s), qPrintable(again.err));
}

void TestKolvaneCli::recoverSettlesABatchCutShort()
{
    TempDirectory dir;
    dir.writeAll({u"b.mp3"_s});
    // A batch that renamed a.mp3 to b.mp3 and was killed: its journal says running, its
    // marks file is there and nobody holds it.
    RenameJournal journal = RenameJournal::begin(QFile::encodeName(dir.path()));
    // The identity of the file now called b.mp3 goes into the journal with the pair. The pair's
    // outcome is Unknown, so the journal by itself does not say whether the rename took place.
    const auto identity = TestServices::machine().statusOf(
        platform::DirectoryHandle(), QFile::encodeName(dir.filePath(u"b.mp3"_s)));
    QVERIFY(identity.ok());
    journal.pairs.append(
        {"a.mp3", "b.mp3", {}, RenameJournal::PairOutcome::Unknown, identity.value().identity});
    QVERIFY(journal.save(programStore()).ok());
    {
        // The block ends the life of the marks file's writer before the program runs. Kept open,
        // the file would still be held by this process and the batch would not look abandoned. Its
        // first line is the batch id.
        auto marks = programStore().startAppending(RenameJournal::marksName(journal.batchId));
        QVERIFY(marks.ok() && marks.value()->append(journal.batchId + '\n').ok());
    }
    // Nobody to ask, no answer given: nothing is done.
    QCOMPARE(cli({u"recover"_s}).exitCode, 5);
    QCOMPARE(dir.entries(), QStringList{u"b.mp3"_s});
    const Run run = cli({u"recover"_s, u"--yes"_s});
    QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
    QCOMPARE(dir.entries(), QStringList{u"a.mp3"_s});
    // The first recovery settled the batch, so there is nothing more to do.
    QCOMPARE(cli({u"recover"_s, u"--yes"_s}).exitCode, 3);
}

// A batch of 20,000 letter-case changes, each through a temporary name, stopped by SIGINT
// once its first file has its new name.
void TestKolvaneCli::interruptStopsBetweenRenamesAndSettlesTheJournal()
{
    TempDirectory dir;
    // Large enough for the signal to arrive while the batch is still running. With few files the
    // program could finish first, and the check that some names are still old would fail.
    constexpr int files = 20000;
    for (int i = 0; i < files; ++i) {
        // Five digits with leading zeros, so that the order by name is the order by number:
        // t00000.mp3 comes first and is the file the test waits for.
        const QByteArray path =
            dir.rawPath("t" + QByteArray::number(i).rightJustified(5, '0') + ".mp3");
        const int fd = ::open(path.constData(), O_CREAT | O_WRONLY, 0644);
        QVERIFY(fd >= 0);
        ::close(fd);
    }
    // Not through cli(), which returns only when the program has ended: here it has to be watched
    // and signalled while it runs.
    QProcess process;
    process.start(QStringLiteral(KOLVANE_CLI), {u"rename"_s, u"--file-names"_s, u"--case"_s,
                                                u"upper"_s, u"--yes"_s, dir.path()});
    QVERIFY(process.waitForStarted());
    const QString first = dir.filePath(u"T00000.mp3"_s);
    QElapsedTimer waited;
    waited.start();
    // The plan of 20,000 lines fills the pipe; it is read as it comes.
    QByteArray out;
    // Waits for proof that the batch is under way, and gives up when the program ends or a minute
    // has passed. Unread output would block the program in its plan before the first rename, so
    // reading is part of the waiting.
    while (!QFile::exists(first) && waited.elapsed() < 60000 &&
           process.state() == QProcess::Running) {
        process.waitForReadyRead(1);
        out += process.readAllStandardOutput();
    }
    QVERIFY2(QFile::exists(first), "the batch did not start");
    ::kill(pid_t(process.processId()), SIGINT);
    QVERIFY(process.waitForFinished(60000));
    out += process.readAllStandardOutput();
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    // A normal exit with status 6: the program catches SIGINT and ends by itself. A process killed
    // by the signal would not count as a normal exit.
    QCOMPARE(process.exitCode(), 6);
    QVERIFY2(QString::fromUtf8(out).contains(u"Interrupted (SIGINT): renamed "_s),
             out.right(300).constData());

    const QStringList entries = dir.entries();
    // As many entries as before, so no file was lost or overwritten on its way through a temporary
    // name.
    QCOMPARE(entries.size(), files);
    qsizetype renamed = 0;
    for (const QString &entry : entries) {
        // The signal may come between the two renames of a file. The program must finish that
        // file, or put it back, before it stops; otherwise its temporary name would be seen here.
        QVERIFY2(!entry.startsWith(u".kolvane-rename-"_s), qPrintable(entry));
        renamed += entry.startsWith(u'T') ? 1 : 0;
    }
    // At least one, since T00000.mp3 was seen before the signal, and not all, or the batch was not
    // interrupted at all.
    QVERIFY(renamed > 0 && renamed < files);
    // The journal settled: finished, every pair's outcome in it, no marks left.
    const QList<QByteArray> ids = JournalHistory::batchIds(programStore());
    QCOMPARE(ids.size(), 1);
    const Outcome<RenameJournal> journal = RenameJournal::load(programStore(), ids.first());
    QVERIFY(journal.ok());
    QCOMPARE(journal.value().state, RenameJournal::State::Finished);
    // The journal has to agree with the disk: as many pairs marked done as there are names
    // beginning with "T". An undo of this batch relies on that.
    QCOMPARE(journal.value().countOutcome(RenameJournal::PairOutcome::Done), renamed);
    QVERIFY(JournalHistory::markedBatchIds(programStore()).value().isEmpty());
}

// Sets up a QCoreApplication without a graphical interface, so the suite needs no display. The
// .moc file is included below because the class with Q_OBJECT is declared in this source file and
// not in a header.
QTEST_GUILESS_MAIN(TestKolvaneCli)
#include "tst_kolvanecli.moc"
