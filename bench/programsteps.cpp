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

QString numbered(const QStringList &lines, const QString &suffix)
{
    QStringList result;
    result.reserve(lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i)
        result.append(QStringLiteral("%1 - ").arg(i + 1, 2, 10, QLatin1Char('0')) + lines.at(i) +
                      suffix);
    return NameLines::appended(result).toText();
}

} // namespace

ProgramSteps::ProgramSteps(QString directory, QList<Mp3File> files,
                           std::unique_ptr<JobDriver> driver)
    : m_directory(std::move(directory)), m_driver(std::move(driver))
{
    m_tagLines.reserve(files.size());
    for (Mp3File &file : files)
        m_tagLines.insert(std::move(file.name), std::move(file.tagLine));
}

ProgramSteps::~ProgramSteps() = default;

double timeEnter(JobDriver &driver, const QString &directory, size_t listedHash)
{
    driver.enterDirectory(QFileInfo(directory).absolutePath());
    QApplication::processEvents();
    const double ms = timeStep([&] { driver.enterDirectory(directory); });
    check(qHash(driver.files()) == listedHash, "the files are not listed in their natural order");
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
// commands go in as the editor's whole new text (setUpNames), not as a command's undoable
// step: QTextDocument keeps every text an undoable step replaced in its buffer until the
// next setPlainText, so a dozen set-ups per pass would count as the program's memory.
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
    // The names in list order as the benchmark's own strings, not the listing's: after a
    // rename the program lets its old listing go, and the benchmark should not keep it.
    QStringList files;
    QStringList tagLines;
    {
        const QStringList listed = driver.files();
        check(listed.size() == m_tagLines.size(), "the file list misses files");
        files.reserve(listed.size());
        tagLines.reserve(listed.size());
        for (const QString &file : listed) {
            const auto known = m_tagLines.constFind(file);
            check(known != m_tagLines.cend(),
                  "the file list shows a file the benchmark did not write");
            files.append(known.key());
            tagLines.append(known.value());
        }
    }
    const size_t tagHash = qHash(NameLines::appended(tagLines).toText());
    const size_t numberedHash = qHash(numbered(tagLines, QString()));
    const size_t finalHash = qHash(numbered(tagLines, QStringLiteral(".mp3")));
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
        const QString numberedText = numbered(tagLines, QString());
        ms[QStringLiteral("setPlainText")] = timeStep([&] { driver.setPlainText(numberedText); });
        driver.setPlainText(QString()); // the baseline lets its text go
    }
    driver.setUpNames(NameLines::appended(tagLines).toText());

    ms[QStringLiteral("ADDNUMER") + suffix] = timeCommand(QStringLiteral("ADDNUMER"));
    check(shows(numberedHash), "ADDNUMER gave another text");
    ms[QStringLiteral("ADDEXTENSIONS") + suffix] = timeCommand(QStringLiteral("ADDEXTENSIONS"));
    check(shows(finalHash), "ADDEXTENSIONS gave another text");

    auto newName = [&](qsizetype i) {
        return QStringLiteral("%1 - ").arg(i + 1, 2, 10, QLatin1Char('0')) + tagLines.at(i) +
               QStringLiteral(".mp3");
    };
    auto renamed = [&] {
        QStringList listed = driver.files();
        QStringList expected;
        expected.reserve(files.size());
        for (qsizetype i = 0; i < files.size(); ++i)
            expected.append(newName(i));
        listed.sort();
        expected.sort();
        return listed == expected;
    };
    // The question with its preview and pre-flight, before the batch itself.
    ms[QStringLiteral("RENAME.question") + suffix] = driver.timeRenameQuestion();
    ms[QStringLiteral("RENAME") + suffix] = timeCommand(QStringLiteral("RENAME"));
    check(renamed(), "after RENAME the file list does not hold the new names");
    restoreNames(files, newName);
    driver.refreshFiles();

    if (jobOnly)
        return ms;
    if (progress) {
        timeWithAndWithout(
            QStringLiteral("RENAME"),
            [&] { driver.setUpNames(numbered(tagLines, QStringLiteral(".mp3"))); },
            [&] {
                check(renamed(), "after RENAME the file list does not hold the new names");
                restoreNames(files, newName);
                driver.refreshFiles();
            });
    }
    // What the journal costs: RENAME without progress, with and without its journal, in
    // alternating order.
    for (int k = 0; k < 2; ++k) {
        const bool journal = (k == 0) != quietFirst;
        driver.setUpNames(numbered(tagLines, QStringLiteral(".mp3")));
        int errors = 0;
        ms[journal ? QStringLiteral("RENAME.journal") : QStringLiteral("RENAME.nojournal")] =
            timeStep([&] { errors = driver.renameQuietly(journal); });
        check(errors == 0, "RENAME showed an error box");
        check(renamed(), "after RENAME the file list does not hold the new names");
        restoreNames(files, newName);
        driver.refreshFiles();
    }
    const size_t fileNamesHash = qHash(NameLines::appended(files).toText());
    ms[QStringLiteral("READFILENAME")] = timeCommand(QStringLiteral("READFILENAME"));
    check(shows(fileNamesHash), "READFILENAME gave another text");

    // A names file of the finished names, UTF-8 as most editors write it, written beside the
    // folder (not in it) and read as the user's choice.
    {
        const QString path = QFileInfo(m_directory).absolutePath() + QStringLiteral("/names.txt");
        const QString text = numbered(tagLines, QStringLiteral(".mp3"));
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
            QString expected;
            for (qsizetype i = 0; i < tagLines.size(); ++i) {
                expected += tool.edit(QStringLiteral("%1 - ").arg(i + 1, 2, 10, QLatin1Char('0')) +
                                      tagLines.at(i) + QStringLiteral(".mp3"));
                expected += QLatin1Char('\n');
            }
            expectedHash = qHash(expected);
            ms[QStringLiteral("setPlainText.") + tool.action] =
                timeStep([&] { driver.setPlainText(expected); });
        }
        driver.setUpNames(numbered(tagLines, QStringLiteral(".mp3")));
        ms[tool.action] = timeCommand(tool.action);
        check(shows(expectedHash), "a names tool gave another text");
    }
    return ms;
}

double ProgramSteps::timeReadTags(Cache cache)
{
    JobDriver &driver = *m_driver;
    driver.enterDirectory(m_directory);
    const QStringList files = driver.files();
    check(files.size() == m_tagLines.size(), "the file list misses files");
    // "{artist} - {title}" gives READMP3TAG's lines, but a file without tags keeps its own
    // name.
    QStringList lines;
    lines.reserve(files.size());
    for (const QString &file : files) {
        const QString line = m_tagLines.value(file);
        lines.append(line == QLatin1String("Artist - Title") ? file.left(file.lastIndexOf(u'.'))
                                                             : line);
    }
    const size_t expected = qHash(NameLines::appended(lines).toText());
    lines.clear();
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

void ProgramSteps::restoreNames(const QStringList &oldNames,
                                const std::function<QString(qsizetype)> &newName)
{
    const int dir = ::open(QFile::encodeName(m_directory).constData(), O_RDONLY | O_DIRECTORY);
    check(dir >= 0, "cannot open the directory");
    bool ok = true;
    for (qsizetype i = 0; i < oldNames.size() && ok; ++i)
        ok = ::renameat2(dir, QFile::encodeName(newName(i)).constData(), dir,
                         QFile::encodeName(oldNames.at(i)).constData(), RENAME_NOREPLACE) == 0;
    ::close(dir);
    check(ok, "cannot give the files their old names back");
}
