#include "bench/programsteps.h"

#include "bench/jobdriver.h"
#include "bench/nametoolsteps.h"
#include "bench/pagecache.h"
#include "bench/stopwatch.h"
#include "core/listing/namelines.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace {

void check(bool ok, const char *what)
{
    if (!ok)
        throw std::runtime_error(what);
}

// The files in list order by the index each was written for; their names and lines are
// made when asked, so the benchmark holds no list of names beside the program's.
struct ListedSet {
    QList<int> indices;

    qsizetype size() const { return indices.size(); }
    QString file(qsizetype k) const { return mp3SetFileName(indices.at(k)); }
    QString tagLine(qsizetype k) const { return mp3SetTagLine(indices.at(k)); }
};

// count lines, each followed by a line break, as the editor's text holds them.
QString linesText(qsizetype count, const std::function<QString(qsizetype)> &line)
{
    QString text;
    for (qsizetype k = 0; k < count; ++k)
        text.append(line(k)).append(QLatin1Char('\n'));
    return text;
}

QString numberPrefix(qsizetype k)
{
    return QStringLiteral("%1 - ").arg(k + 1, 2, 10, QLatin1Char('0'));
}

QString numbered(const ListedSet &set, const QString &suffix)
{
    return linesText(set.size(),
                     [&](qsizetype k) { return numberPrefix(k) + set.tagLine(k) + suffix; });
}

} // namespace

ProgramSteps::ProgramSteps(QString directory, int fileCount, std::unique_ptr<JobDriver> driver)
    : m_directory(std::move(directory)), m_fileCount(fileCount), m_driver(std::move(driver))
{}

ProgramSteps::~ProgramSteps() = default;

size_t orderedNamesHash(const QStringList &names)
{
    size_t hash = 0;
    for (const QString &name : names)
        hash = qHash(name, hash);
    return hash;
}

double timeEnter(JobDriver &driver, const QString &directory, size_t listedHash)
{
    driver.enterDirectory(QFileInfo(directory).absolutePath());
    QApplication::processEvents();
    const double ms = timeStep([&] { driver.enterDirectory(directory); });
    size_t listed = 0;
    for (const ListedFile &file : driver.listedFiles())
        listed = qHash(file.shown(), listed);
    check(listed == listedHash, "the files are not listed in their natural order");
    return ms;
}

double ProgramSteps::timeCommand(const QString &action, bool withProgress)
{
    int errors = 0;
    const double ms = timeStep([&] {
        errors = withProgress ? m_driver->runCommand(action) : m_driver->runWithoutProgress(action);
    });
    if (errors != 0)
        throw std::runtime_error(action.toStdString() + " showed an error box");
    return ms;
}

// The benchmark keeps no second copy of the long texts it checks, only their hashes: the
// process's peak memory is meant to be the program's. The texts it sets up between the
// commands go in as the editor's whole new text with its undo history cleared
// (setUpNames): the history would keep each set-up as a step, and a dozen set-ups per pass
// would count as the program's memory.
QMap<QString, double> ProgramSteps::run(Cache cache)
{
    const bool cold = cache == Cache::Cold;
    const bool jobOnly = cold || cache == Cache::WarmJobOnly;
    const QString suffix = cold ? QStringLiteral(".cold") : QString();
    QMap<QString, double> ms;
    JobDriver &driver = *m_driver;
    driver.setUpNames(QString());
    QApplication::processEvents();

    // The user comes from the folder above, which holds no MP3 files, so the list that
    // the new directory's files replace is short.
    driver.enterDirectory(QFileInfo(m_directory).absolutePath());
    QApplication::processEvents();
    if (cold)
        check(dropPageCache(), "cannot drop the page cache");
    ms[QStringLiteral("enter") + suffix] = timeStep([&] { driver.enterDirectory(m_directory); });
    // The files in list order by their indices, not by the listing's strings: after a
    // rename the program lets its old listing go, and the benchmark should not keep it.
    ListedSet set;
    {
        const QList<ListedFile> listed = driver.listedFiles();
        check(listed.size() == m_fileCount, "the file list misses files");
        set.indices.reserve(listed.size());
        for (const ListedFile &file : listed) {
            const int index = mp3SetIndexOf(file.shown());
            check(index >= 0, "the file list shows a file the benchmark did not write");
            set.indices.append(index);
        }
    }
    const auto tagLine = [&](qsizetype k) { return set.tagLine(k); };
    const size_t tagHash = qHash(linesText(set.size(), tagLine));
    const size_t numberedHash = qHash(numbered(set, QString()));
    const size_t finalHash = qHash(numbered(set, QStringLiteral(".mp3")));
    auto shows = [&](size_t hash) { return qHash(driver.namesText()) == hash; };

    ms[QStringLiteral("READMP3TAG") + suffix] = timeCommand(QStringLiteral("READMP3TAG"));
    check(shows(tagHash), "READMP3TAG gave other lines");
    // What the progress bar costs: the command again with and without progress reports,
    // in alternating order from pass to pass, as the first command after entering a
    // directory runs slower whichever it is.
    const bool progress = !jobOnly && driver.reportsProgress();
    const bool quietFirst = m_pass++ % 2 == 1;
    auto timeWithAndWithout = [&](const QString &action, auto prepare, auto verify) {
        for (int k = 0; k < 2; ++k) {
            const bool withProgress = (k == 0) != quietFirst;
            prepare();
            ms[action + (withProgress ? QStringLiteral(".progress") : QStringLiteral(".quiet"))] =
                timeCommand(action, withProgress);
            verify();
        }
    };
    if (progress) {
        timeWithAndWithout(
            QStringLiteral("READMP3TAG"), [&] { driver.setUpNames(QString()); },
            [&] { check(shows(tagHash), "READMP3TAG gave other lines"); });
    }

    // The editor baseline: the whole numbered text set once over the tag lines.
    if (!jobOnly) {
        const QString numberedText = numbered(set, QString());
        ms[QStringLiteral("setPlainText")] = timeStep([&] { driver.setPlainText(numberedText); });
        driver.setPlainText(QString()); // the baseline lets its text go
    }
    driver.setUpNames(linesText(set.size(), tagLine));

    ms[QStringLiteral("ADDNUMER") + suffix] = timeCommand(QStringLiteral("ADDNUMER"));
    check(shows(numberedHash), "ADDNUMER gave another text");
    ms[QStringLiteral("ADDEXTENSIONS") + suffix] = timeCommand(QStringLiteral("ADDEXTENSIONS"));
    check(shows(finalHash), "ADDEXTENSIONS gave another text");

    auto newName = [&](qsizetype i) {
        return numberPrefix(i) + set.tagLine(i) + QStringLiteral(".mp3");
    };
    // The listing holds the new names in whatever order the program sorts them: compared by
    // the sum of their hashes, as a second sorted list of a million names would count as the
    // program's memory.
    auto renamed = [&] {
        const QList<ListedFile> listed = driver.listedFiles();
        if (listed.size() != set.size())
            return false;
        size_t listedSum = 0;
        size_t expectedSum = 0;
        for (const ListedFile &file : listed)
            listedSum += qHash(file.shown());
        for (qsizetype i = 0; i < set.size(); ++i)
            expectedSum += qHash(newName(i));
        return listedSum == expectedSum;
    };
    // The question with its preview and pre-flight, before the batch itself.
    ms[QStringLiteral("RENAME.question") + suffix] = driver.timeRenameQuestion();
    ms[QStringLiteral("RENAME") + suffix] = timeCommand(QStringLiteral("RENAME"));
    check(renamed(), "after RENAME the file list does not hold the new names");
    restoreNames(set.indices, newName);
    driver.refreshFiles();

    if (jobOnly)
        return ms;
    if (progress) {
        timeWithAndWithout(
            QStringLiteral("RENAME"),
            [&] { driver.setUpNames(numbered(set, QStringLiteral(".mp3"))); },
            [&] {
                check(renamed(), "after RENAME the file list does not hold the new names");
                restoreNames(set.indices, newName);
                driver.refreshFiles();
            });
    }
    // What the journal costs: RENAME without progress, with and without its journal, in
    // alternating order.
    for (int k = 0; k < 2; ++k) {
        const bool journal = (k == 0) != quietFirst;
        driver.setUpNames(numbered(set, QStringLiteral(".mp3")));
        int errors = 0;
        ms[journal ? QStringLiteral("RENAME.journal") : QStringLiteral("RENAME.nojournal")] =
            timeStep([&] { errors = driver.renameQuietly(journal); });
        check(errors == 0, "RENAME showed an error box");
        check(renamed(), "after RENAME the file list does not hold the new names");
        restoreNames(set.indices, newName);
        driver.refreshFiles();
    }
    const size_t fileNamesHash =
        qHash(linesText(set.size(), [&](qsizetype k) { return set.file(k); }));
    ms[QStringLiteral("READFILENAME")] = timeCommand(QStringLiteral("READFILENAME"));
    check(shows(fileNamesHash), "READFILENAME gave another text");

    // Another program renames the first file behind the program's back: F5 reads the folder
    // again and the line of the file's own name follows it to its place; then F5 once more,
    // with nothing changed.
    {
        const QByteArray folder = QFile::encodeName(m_directory) + '/';
        const QByteArray first = QFile::encodeName(set.file(0));
        const QByteArray moved = "zz " + first;
        check(::rename((folder + first).constData(), (folder + moved).constData()) == 0,
              "cannot rename a file as another program would");
        ms[QStringLiteral("REFRESH")] = timeCommand(QStringLiteral("REFRESH"));
        size_t followed = 0;
        {
            const QList<ListedFile> listed = driver.listedFiles();
            check(listed.size() == set.size(), "after REFRESH the file list misses files");
            followed =
                qHash(linesText(listed.size(), [&](qsizetype k) { return listed.at(k).shown(); }));
        }
        check(shows(followed), "after REFRESH the names do not follow their files");
        ms[QStringLiteral("REFRESH.unchanged")] = timeCommand(QStringLiteral("REFRESH"));
        check(shows(followed), "REFRESH of an unchanged folder changed the names");
        check(::rename((folder + moved).constData(), (folder + first).constData()) == 0,
              "cannot give the file its name back");
        driver.refreshFiles();
    }

    // A names file of the finished names, UTF-8 as most editors write it, written beside the
    // folder (not in it) and read as the user's choice.
    {
        const QString path = QFileInfo(m_directory).absolutePath() + QStringLiteral("/names.txt");
        const QString text = numbered(set, QStringLiteral(".mp3"));
        const size_t namesFileHash = qHash(text);
        QFile file(path);
        check(file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0,
              "cannot write the names file");
        file.close();
        driver.setUpNames(QString());
        driver.chooseNamesFile(path);
        ms[QStringLiteral("READFROMFILE")] = timeCommand(QStringLiteral("READFROMFILE"));
        check(shows(namesFileHash), "READFROMFILE gave another text");
        QFile::remove(path);
    }

    // The names tools on the finished names, each held against one setPlainText of its own
    // result, last in the pass so that they leave nothing behind for the other steps. The
    // expected text is built line by line into one string, as the benchmark keeps no list
    // of its own beside the editor's.
    for (const NameToolStep &tool : nameToolSteps()) {
        size_t expectedHash = 0;
        {
            const QString expected = linesText(set.size(), [&](qsizetype k) {
                return tool.edit(numberPrefix(k) + set.tagLine(k) + QStringLiteral(".mp3"));
            });
            expectedHash = qHash(expected);
            ms[QStringLiteral("setPlainText.") + tool.action] =
                timeStep([&] { driver.setPlainText(expected); });
        }
        driver.setUpNames(numbered(set, QStringLiteral(".mp3")));
        ms[tool.action] = timeCommand(tool.action);
        check(shows(expectedHash), "a names tool gave another text");
    }
    return ms;
}

double ProgramSteps::timeReadTags(Cache cache)
{
    JobDriver &driver = *m_driver;
    driver.enterDirectory(m_directory);
    size_t expected = 0;
    {
        const QStringList files = driver.files();
        check(files.size() == m_fileCount, "the file list misses files");
        // "{artist} - {title}" gives READMP3TAG's lines, but a file without tags keeps its
        // own name.
        expected = qHash(linesText(files.size(), [&](qsizetype k) {
            const QString &file = files.at(k);
            const QString line = mp3SetTagLine(mp3SetIndexOf(file));
            return line == QLatin1String("Artist - Title") ? file.left(file.lastIndexOf(u'.'))
                                                           : line;
        }));
    }
    // Warm, after an untimed pass that reads what the job's passes left unread; cold, on
    // the folder read again (not timed) once the page cache is dropped.
    if (cache == Cache::Cold) {
        check(dropPageCache(), "cannot drop the page cache");
        driver.refreshFiles();
    } else {
        timeCommand(QStringLiteral("READTAGS"));
    }
    const double ms = timeCommand(QStringLiteral("READTAGS"));
    check(qHash(driver.namesText()) == expected, "READTAGS gave other lines");
    driver.setUpNames(QString());
    return ms;
}

qsizetype ProgramSteps::heldByUndoHistory() const
{
    return m_driver->heldByUndoHistory();
}

void ProgramSteps::restoreNames(const QList<int> &indices,
                                const std::function<QString(qsizetype)> &newName)
{
    const int dir = ::open(QFile::encodeName(m_directory).constData(), O_RDONLY | O_DIRECTORY);
    check(dir >= 0, "cannot open the directory");
    bool ok = true;
    for (qsizetype i = 0; i < indices.size() && ok; ++i)
        ok = ::renameat2(dir, QFile::encodeName(newName(i)).constData(), dir,
                         QFile::encodeName(mp3SetFileName(indices.at(i))).constData(),
                         RENAME_NOREPLACE) == 0;
    ::close(dir);
    check(ok, "cannot give the files their old names back");
}
