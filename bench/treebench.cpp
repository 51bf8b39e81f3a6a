/*
 * Times the listing of a large folder tree, and a whole rename job through the main window,
 * against the bare counterparts in TreeFloor. runTreeBench starts this same executable once per
 * collection and reads the child's standard output. In the child, runTreeChild writes the tree,
 * measures the listing's memory, checks the listing and then times the passes, printing one short
 * line per figure. TreeJob does the window's part of a pass and puts the old file names back, so
 * that the next pass finds the same tree. The parent turns the lines into medians, a table and
 * verdicts on the targets.
 */
#include "bench/treebench.h"

#include "bench/mp3set.h"
#include "bench/mp3tree.h"
#include "bench/pagecache.h"
#include "bench/scratchdirectory.h"
#include "bench/stopwatch.h"
#include "bench/treefloor.h"
#include "core/base/freedmemory.h"
#include "core/listing/treescan.h"
#include "core/platform/posixfilesystem.h"
#if KOLVANE_BENCH_WINDOW
#include "bench/windowdriver.h"
#include "core/listing/worklists.h"

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#endif

#include <QCoreApplication>
#include <QFile>
#include <QMap>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <stdexcept>
#include <unistd.h>
#include <vector>

namespace {

// Progress goes to standard error, because the child's standard output is parsed by runTreeBench.
void say(const QString &text)
{
    std::fprintf(stderr, "%s\n", qPrintable(text));
    std::fflush(stderr);
}

// The resident memory now, in KB.
long residentKb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    // The second number in statm is the count of resident pages. With pages of 4096 bytes, 2560
    // pages give 2560 * 4 = 10240 KB. A file that cannot be read gives 0.
    const QList<QByteArray> pages = statm.readAll().split(' ');
    return pages.size() > 1 ? pages.at(1).toLong() * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

QString sizeName(TreeSize size)
{
    return QStringLiteral("%1 in %2").arg(size.files).arg(size.albums);
}

// Turns a failed condition into an exception, which ends the child's run, so a pass with a wrong
// result does not end up in the medians.
void check(bool ok, const char *what)
{
    if (!ok)
        throw std::runtime_error(what);
}

// The process's peak memory since it was last started afresh (startPeak), in KB.
long peakKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            // The line reads like "VmHWM:   123456 kB": the label's 6 characters are cut off, then
            // the blanks, and the first word left is the number.
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').constFirst().toLong();
        }
    }
    return 0;
}
// Writing 5 to clear_refs makes Linux set the process's peak resident size back to its current
// size, so that a later peakKb() covers what came after. The result is false where the file cannot
// be opened for writing.
bool startPeak()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    return clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
}

#if KOLVANE_BENCH_WINDOW
// The whole job through the main window with its subfolders, as a user runs it on a
// collection: enter the folder, READTAGS ("{artist} - {title}"), ADDNUMER, ADDEXTENSIONS,
// RENAME; every step checked for its result, and the files' old names given back after
// (not timed). The benchmark keeps no list of names beside the program's, only hashes and
// each listed file's index.
class TreeJob {
public:
    explicit TreeJob(QString root) : m_root(std::move(root)) {}

    // Runs one pass and returns its times by step name, with ".cold" added to the names in a cold
    // pass. It expects the files under their original names and leaves them so; a failed check
    // throws before they are given back.
    QMap<QString, double> run(bool cold)
    {
        const QString suffix = cold ? QStringLiteral(".cold") : QString();
        QMap<QString, double> ms;
        m_driver.setUpNames(QString());
        // Going to the parent folder first makes the timed step a real change of folder, even when
        // the window still shows the tree from the pass before.
        m_driver.enterDirectory(QFileInfo(m_root).absolutePath());
        QApplication::processEvents();
        // Dropped once, right before the folder is entered. The later steps of a cold pass find in
        // the cache whatever the earlier ones have read.
        if (cold)
            check(dropPageCache(), "cannot drop the page cache");
        ms[QStringLiteral("tree.enter") + suffix] =
            timeStep([&] { m_driver.enterDirectory(m_root); });

        // Each listed file by the index it was written for, and its number in its folder.
        struct Listed {
            // The index the file was written for, from which its tag line and its original name
            // can be worked out again without storing either.
            int index;
            int number;
        };
        std::vector<Listed> listed;
        QList<QByteArray> folderPaths;
        {
            // The inner block ends the life of this copy of the listing before the commands run,
            // so that it does not add to the peak memory being measured.
            const QList<ListedFile> files = m_driver.listedFiles();
            const ListedFolders folders = m_driver.lists().listedFolders();
            // Kept beyond the block: RENAME makes a new listing, and the paths from before it are
            // needed to check the result and to rename the files back.
            folderPaths = folders.paths();
            listed.reserve(size_t(files.size()));
            m_folderOf.clear();
            m_folderOf.reserve(files.size());
            quint32 folder = 0;
            int number = 0;
            for (const ListedFile &file : files) {
                // Counting starts again at 1 where the folder changes, so files in folders 0, 0, 1
                // get the numbers 1, 2, 1. This relies on the files of a folder standing next to
                // each other in the listing.
                number = file.folder == folder ? number + 1 : 1;
                folder = file.folder;
                const int index = mp3SetIndexOf(file.shown());
                // A foreign file would have no known tag line, and the texts expected below could
                // not be built.
                check(index >= 0, "the file list shows a file the benchmark did not write");
                listed.push_back({index, number});
                m_folderOf.append(file.folder);
            }
        }
        // Builds the whole expected text, one line per listed file with a newline after each, and
        // keeps its hash alone. The text itself is freed on return, before the next command is
        // timed.
        const auto text = [&](const std::function<QString(const Listed &)> &line) {
            QString all;
            for (const Listed &file : listed)
                all.append(line(file)).append(QLatin1Char('\n'));
            return qHash(all);
        };
        // "{artist} - {title}" gives READMP3TAG's lines, but a file without tags keeps its
        // own name.
        const auto tagLine = [](const Listed &file) {
            // The line "Artist - Title" stands for a file without tags, which is expected to show
            // its file name up to the last dot.
            const QString line = mp3SetTagLine(file.index);
            if (line != QLatin1String("Artist - Title"))
                return line;
            const QString name = mp3SetFileName(file.index);
            return name.left(name.lastIndexOf(u'.'));
        };
        const auto numbered = [&](const Listed &file) {
            // The number is padded to two digits and grows when it needs more: 7 gives "07 - " and
            // 123 gives "123 - ".
            return QStringLiteral("%1 - ").arg(file.number, 2, 10, QLatin1Char('0')) +
                   tagLine(file);
        };
        const auto newName = [&](const Listed &file) {
            return numbered(file) + QStringLiteral(".mp3");
        };
        const auto shows = [&](size_t hash) { return qHash(m_driver.namesText()) == hash; };
        // Runs one command of the window, including the events it leaves behind, and stores its
        // time under the command's name. An error box makes the pass fail instead of being counted
        // as work.
        const auto command = [&](const char *action) {
            int errors = 0;
            const double took =
                timeStep([&] { errors = m_driver.runCommand(QLatin1String(action)); });
            check(errors == 0, "a command showed an error box");
            ms[QLatin1String(action) + suffix] = took;
        };
        command("READTAGS");
        check(shows(text(tagLine)), "READTAGS gave other lines");
        command("ADDNUMER");
        check(shows(text(numbered)), "ADDNUMER gave another text");
        command("ADDEXTENSIONS");
        check(shows(text(newName)), "ADDEXTENSIONS gave another text");
        command("RENAME");
        {
            // The new listing holds the new names in their folders, in whatever order.
            size_t listedSum = 0;
            // Adding up the hashes gives the same sum in whatever order the files stand, so
            // neither list has to be sorted. The unsigned sums may wrap around, which they do
            // alike on both sides.
            size_t expectedSum = 0;
            const QList<ListedFile> files = m_driver.listedFiles();
            const ListedFolders folders = m_driver.lists().listedFolders();
            check(files.size() == qsizetype(listed.size()), "RENAME lost files");
            // The folder's path goes into the hash and not its number, since the new listing may
            // number the folders differently.
            for (const ListedFile &file : files)
                listedSum += qHash(folders.pathOf(file.folder) + '/' + file.name);
            // m_folderOf and listed run in parallel: entry k of both describes the same file of
            // the listing made before RENAME.
            for (size_t k = 0; k < listed.size(); ++k)
                expectedSum += qHash(folderPaths.at(m_folderOf.at(qsizetype(k))) + '/' +
                                     QFile::encodeName(newName(listed[k])));
            check(listedSum == expectedSum,
                  "after RENAME the file list does not hold the new names");
        }
        // The job is the sum of the five timed steps. The checks between them, which build and
        // hash long texts, are left out of it.
        ms[QStringLiteral("tree.job") + suffix] =
            ms.value(QStringLiteral("tree.enter") + suffix) +
            ms.value(QStringLiteral("READTAGS") + suffix) +
            ms.value(QStringLiteral("ADDNUMER") + suffix) +
            ms.value(QStringLiteral("ADDEXTENSIONS") + suffix) +
            ms.value(QStringLiteral("RENAME") + suffix);
        // The old names back, folder by folder.
        for (size_t k = 0; k < listed.size(); ++k) {
            const QByteArray folder = folderPaths.at(m_folderOf.at(qsizetype(k)));
            const QByteArray from = folder + '/' + QFile::encodeName(newName(listed[k]));
            const QByteArray to = folder + '/' + QFile::encodeName(mp3SetFileName(listed[k].index));
            // RENAME_NOREPLACE makes the call fail where the old name is taken, instead of
            // silently replacing that file.
            check(::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(),
                              RENAME_NOREPLACE) == 0,
                  "cannot give the files their old names back");
        }
        m_driver.setUpNames(QString());
        // The files were renamed behind the window's back, so its listing has to be read again to
        // match the disk.
        m_driver.refreshFiles();
        return ms;
    }

private:
    QString m_root;
    WindowDriver m_driver{true};
    // The folder number of each listed file, in the order of the listing; filled afresh in each
    // run.
    QList<quint32> m_folderOf;
};
#endif

} // namespace

// Reads a list such as "1000:80,100000:8000" as files:albums pairs. toInt() gives 0 for text that
// is not a number, so "12:x" is refused by the same test as zero or negative counts.
QList<TreeSize> parseTreeSizes(const QString &text)
{
    QList<TreeSize> sizes;
    for (const QString &part : text.split(QLatin1Char(','))) {
        const QStringList numbers = part.split(QLatin1Char(':'));
        TreeSize size;
        if (numbers.size() == 2)
            size = {numbers.at(0).toInt(), numbers.at(1).toInt()};
        if (size.files <= 0 || size.albums <= 0)
            throw std::runtime_error("bad collection: " + part.toStdString());
        sizes.append(size);
    }
    return sizes;
}

// Measures one collection in a process of its own. The order matters: memory comes first, while
// the heap is still small, then the check of the listing, then the timed listings, and last the
// job, which renames files and needs the window.
int runTreeChild(const QString &directory, TreeSize size, int runs, bool warmOnly, bool listingOnly)
{
    ScratchDirectory scratch(directory);
    say(QStringLiteral("%1: writing into %2 (%3)")
            .arg(sizeName(size), scratch.path(), scratch.fileSystem()));
    writeMp3Tree(scratch.path(), size.files, size.albums);
    const QByteArray path = QFile::encodeName(scratch.path());
    const TreeFloor floor(path.toStdString());
    const platform::PosixFileSystem fileSystem;
    const auto listTree = [&](int threads) {
        return scanTree(fileSystem, path, CodePage::Auto, FileKinds::Mp3Only, {threads});
    };

    // What the listing holds once it is made, per file: the memory a window keeps while
    // the collection is shown. Measured first, before any other list has come and gone.
    {
        const long before = residentKb();
        const Outcome<DirectoryListing> listed = listTree(TreeScanThreads{}.count);
        // Gives back what the scan itself used and freed, so that the growth from before to after
        // is the listing that is still held. A growth of 20000 KB for 100,000 files is printed as
        // 204.8 bytes per file.
        giveBackFreedMemory();
        const long after = residentKb();
        std::printf("listing_bytes_per_file %.1f\n",
                    double(after - before) * 1024 / double(listed.value().mp3Files.size()));
        std::printf("folders %lld\n", qlonglong(listed.value().folders.size()));
    }
    giveBackFreedMemory();

    // The program lists what the floor lists, in its own order.
    qsizetype floorFiles = 0;
    for (const TreeFloor::Folder &folder : floor.list())
        floorFiles += qsizetype(folder.files.size());
    {
        // Three counts have to agree: the program's, the floor's and the number of files asked
        // for. Otherwise the times would compare different amounts of work.
        const Outcome<DirectoryListing> listed = listTree(TreeScanThreads{}.count);
        if (!listed || listed.value().mp3Files.size() != floorFiles ||
            listed.value().mp3Files.size() != size.files)
            throw std::runtime_error("the program did not list the tree the floor lists");
    }
    giveBackFreedMemory();

    // This drop serves to find out whether cold passes are possible. The note cold_skipped is
    // printed when they were wanted but cannot be made, not when --warm-only left them out.
    const bool cold = !warmOnly && dropPageCache();
    if (!warmOnly && !cold)
        std::printf("cold_skipped 1\n");
    // Prints a line of three words, "ms", the step and its time. The parent splits it at the
    // blanks, so a step's name must not contain one. The cache is dropped before run() starts its
    // own clock.
    const auto timed = [&](const char *step, bool dropFirst, const std::function<double()> &run) {
        if (dropFirst && !dropPageCache())
            throw std::runtime_error("cannot drop the page cache");
        std::printf("ms %s %.4f\n", step, run());
        std::fflush(stdout);
    };
    const auto programList = [&](int threads) {
        return [&listTree, threads] {
            double ms = 0;
            {
                // The optional lets the listing be made inside the timed call and outlive it. It
                // is destroyed at the end of the block, after the clock has been read, so freeing
                // a large listing is not counted.
                std::optional<Outcome<DirectoryListing>> listed;
                ms = timeMs([&] { listed.emplace(listTree(threads)); });
                if (!*listed)
                    throw std::runtime_error("the program could not list the tree");
            }
            // Each listing thus starts from a heap without the leftovers of the one before.
            giveBackFreedMemory();
            return ms;
        };
    };
    // Warm-up, untimed.
    floor.scan();
    programList(TreeScanThreads{}.count)();
    for (int r = 0; r < runs; ++r) {
        throwIfInterrupted();
        say(QStringLiteral("%1: listing pass %2 of %3").arg(sizeName(size)).arg(r + 1).arg(runs));
        // Alternated, the floor first in even passes and last in odd ones.
        const bool floorFirst = r % 2 == 0;
        for (int turn = 0; turn < 2; ++turn) {
            // In pass 0 floorFirst is true, so turn 0 runs the floor and turn 1 the program. In
            // pass 1 it is false: turn 0 compares true with false and runs the program, and turn 1
            // runs the floor.
            if ((turn == 0) == floorFirst) {
                timed("tree.floor.scan", false, [&] { return floor.scan(); });
            } else {
                timed("tree.list", false, programList(TreeScanThreads{}.count));
                timed("tree.list.1thread", false, programList(1));
            }
        }
        if (!cold)
            continue;
        for (int turn = 0; turn < 2; ++turn) {
            if ((turn == 0) == floorFirst) {
                // The true asks for a drop right before this one step; each cold step needs its
                // own, as the one before has read the same folders.
                timed("tree.floor.scan.cold", true, [&] { return floor.scan(); });
            } else {
                timed("tree.list.cold", true, programList(TreeScanThreads{}.count));
                timed("tree.list.1thread.cold", true, programList(1));
            }
        }
    }
#if KOLVANE_BENCH_WINDOW
    if (!listingOnly) {
        // The journal goes beside the files, and the window's settings with it, not into the
        // user's own.
        const QTemporaryDir state(QFileInfo(scratch.path()).absolutePath() +
                                  QStringLiteral("/kolvane-bench-state-XXXXXX"));
        // Both variables have to be set before the TreeJob below constructs its window driver.
        qputenv("XDG_DATA_HOME", QFile::encodeName(state.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(state.path()));
        TreeJob job(scratch.path());
        long programPeak = 0;
        // Whether the peak can be started afresh decides at the end which figure is printed.
        const bool peakApart = startPeak();
        const auto programPass = [&](bool coldPass) {
            // Starts the peak again for each program pass, so the memory used by the floor's
            // passes in between does not count. programPeak keeps the highest of them.
            startPeak();
            const QMap<QString, double> ms = job.run(coldPass);
            programPeak = std::max(programPeak, peakKb());
            for (auto it = ms.cbegin(); it != ms.cend(); ++it)
                std::printf("ms %s %.4f\n", qPrintable(it.key()), it.value());
            std::fflush(stdout);
        };
        const auto floorPass = [&](bool coldPass) {
            if (coldPass)
                check(dropPageCache(), "cannot drop the page cache");
            const TreeFloorTimes f = floor.run();
            const char *end = coldPass ? ".cold" : "";
            std::printf("ms tree.floor.job%s %.4f\nms tree.floor.tags%s %.4f\n"
                        "ms tree.floor.rename%s %.4f\nms tree.floor.rescan%s %.4f\n",
                        end, f.job(), end, f.tags, end, f.rename, end, f.rescan);
            std::fflush(stdout);
        };
        say(QStringLiteral("%1: the whole job, warming up").arg(sizeName(size)));
        floorPass(false);
        programPass(false);
        // Forgets the peak of the warming-up pass; the reported one comes from the counted passes.
        programPeak = 0;
        for (int r = 0; r < runs; ++r) {
            throwIfInterrupted();
            say(QStringLiteral("%1: job pass %2 of %3").arg(sizeName(size)).arg(r + 1).arg(runs));
            const bool floorFirst = r % 2 == 0;
            for (const bool coldPass : {false, true}) {
                if (coldPass && !cold)
                    continue;
                if (floorFirst) {
                    // Both sides do a complete job on the same tree, one after the other, so each
                    // has to leave the files as it found them.
                    floorPass(coldPass);
                    programPass(coldPass);
                } else {
                    programPass(coldPass);
                    floorPass(coldPass);
                }
            }
        }
        // Where the peak could not be started afresh, the figure is the peak of the whole process,
        // the floor's passes and the earlier listings included.
        std::printf("peak_rss_kb %ld\n", peakApart ? programPeak : peakKb());
    }
#endif
    return 0;
}

// A new process for each collection keeps the memory figures apart: a peak or a heap left by one
// size cannot show in the next. Missed targets are printed and do not change the result, which is
// 0 once the collections have run.
int runTreeBench(const QString &directory, const QList<TreeSize> &sizes, int runs, bool warmOnly,
                 bool listingOnly)
{
    struct Result {
        TreeSize size;
        // The times of the passes by step name, cold ones under a name ending in ".cold".
        QMap<QString, std::vector<double>> ms;
        double bytesPerFile = 0;
        long folders = 0;
        bool coldSkipped = false;
        double peakMb = 0;
    };
    QList<Result> results;
    for (const TreeSize size : sizes) {
        throwIfInterrupted();
        QStringList arguments{QStringLiteral("--tree-child"),
                              QStringLiteral("%1:%2").arg(size.files).arg(size.albums),
                              QStringLiteral("--runs"),
                              QString::number(runs),
                              QStringLiteral("--dir"),
                              directory};
        if (warmOnly)
            arguments << QStringLiteral("--warm-only");
        if (listingOnly)
            arguments << QStringLiteral("--listing-only");
        QProcess child;
        // The child's progress passes straight through to the user, while its standard output is
        // held back for parsing.
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), arguments);
        // -1 waits without a limit, as large collections take long. A child that did not start,
        // crashed or returned an error ends the whole benchmark.
        if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit ||
            child.exitCode() != 0)
            throw std::runtime_error("the collection of " + sizeName(size).toStdString() +
                                     " failed");
        Result result{size, {}, 0, 0, false, 0};
        // A line is recognised by its first word and its number of parts; others are passed over,
        // such as the empty piece after the last newline.
        for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> parts = line.split(' ');
            if (parts.size() == 3 && parts.at(0) == "ms")
                result.ms[QString::fromUtf8(parts.at(1))].push_back(parts.at(2).toDouble());
            else if (parts.size() == 2 && parts.at(0) == "listing_bytes_per_file")
                result.bytesPerFile = parts.at(1).toDouble();
            else if (parts.size() == 2 && parts.at(0) == "folders")
                result.folders = parts.at(1).toLong();
            else if (parts.size() == 2 && parts.at(0) == "cold_skipped")
                result.coldSkipped = true;
            else if (parts.size() == 2 && parts.at(0) == "peak_rss_kb")
                result.peakMb = parts.at(1).toDouble() / 1024;
        }
        results.append(result);
    }

    std::printf("Kolvane collection benchmark; %d passes, median ms; the listing of the tree "
                "against the tree floor's scan (target 1.3x), the whole job against the floor's "
                "(target 1.15x at 100,000 files), peak memory (target below 700 MB at "
                "1,000,000 files)\n\n",
                runs);
    std::printf("| files in albums (folders) | step | ms | against | ratio |\n"
                "| --- | --- | ---: | --- | ---: |\n");
    bool met = true;
    for (const Result &result : std::as_const(results)) {
        const QString name =
            QStringLiteral("%1 (%2)").arg(sizeName(result.size)).arg(result.folders);
        for (const QString &suffix : {QString(), QStringLiteral(".cold")}) {
            // median() gives 0 for a step that was not run, so the cold half is skipped where
            // there were no cold passes, and the ratios below do not divide by zero.
            const double floorMs =
                median(result.ms.value(QStringLiteral("tree.floor.scan") + suffix));
            if (floorMs <= 0)
                continue;
            std::printf("| %s | tree.floor.scan%s | %.1f | | |\n", qPrintable(name),
                        qPrintable(suffix), floorMs);
            for (const QString &step :
                 {QStringLiteral("tree.list"), QStringLiteral("tree.list.1thread")}) {
                const double ms = median(result.ms.value(step + suffix));
                std::printf("| %s | %s%s | %.1f | tree.floor.scan%s | %.2fx |\n", qPrintable(name),
                            qPrintable(step), qPrintable(suffix), ms, qPrintable(suffix),
                            ms / floorMs);
                // The target holds for the listing with the program's usual thread count; the run
                // on one thread is shown for comparison. With a floor of 90 ms the limit is 117
                // ms, so 130 ms is printed as missed, at 1.44x.
                if (step == QStringLiteral("tree.list") && ms > 1.3 * floorMs) {
                    met = false;
                    std::printf("MISSED: %s %s%s %.2fx of the floor\n", qPrintable(name),
                                qPrintable(step), qPrintable(suffix), ms / floorMs);
                }
            }
        }
        std::printf("| %s | listing memory | %.1f bytes per file | | |\n", qPrintable(name),
                    result.bytesPerFile);
        // The whole job: each step of the program's, and the job against the floor's.
        for (const QString &suffix : {QString(), QStringLiteral(".cold")}) {
            const double floorJob =
                median(result.ms.value(QStringLiteral("tree.floor.job") + suffix));
            // No floor job means that the job was not run, as with --listing-only, and its rows
            // are left out.
            if (floorJob <= 0)
                continue;
            for (const char *step :
                 {"tree.floor.tags", "tree.floor.rename", "tree.floor.rescan", "tree.floor.job"})
                std::printf("| %s | %s%s | %.1f | | |\n", qPrintable(name), step,
                            qPrintable(suffix),
                            median(result.ms.value(QLatin1String(step) + suffix)));
            for (const char *step :
                 {"tree.enter", "READTAGS", "ADDNUMER", "ADDEXTENSIONS", "RENAME", "tree.job"}) {
                const double ms = median(result.ms.value(QLatin1String(step) + suffix));
                const bool job = qstrcmp(step, "tree.job") == 0;
                // The strings made for qPrintable live until the end of the whole printf
                // statement, so they have to be built inside the call and not kept as pointers
                // beforehand.
                std::printf(
                    "| %s | %s%s | %.1f | %s | %s |\n", qPrintable(name), step, qPrintable(suffix),
                    ms, job ? qPrintable(QStringLiteral("tree.floor.job") + suffix) : "",
                    job ? qPrintable(QStringLiteral("%1x").arg(ms / floorJob, 0, 'f', 2)) : "");
                // Judged for warm passes and up to 100,000 files; larger collections and cold
                // passes just show their ratio. A floor job of 1000 ms allows 1150 ms.
                if (job && suffix.isEmpty() && result.size.files <= 100000 &&
                    ms > 1.15 * floorJob) {
                    met = false;
                    std::printf("MISSED: %s tree.job %.2fx of the floor's job\n", qPrintable(name),
                                ms / floorJob);
                }
            }
        }
        // The peak stays 0 where the child printed none, and then gets no row. The limit applies
        // from 1,000,000 files on, where exactly 700 MB already counts as missed.
        if (result.peakMb > 0) {
            std::printf("| %s | peak memory of the job's passes | %.0f MB | | |\n",
                        qPrintable(name), result.peakMb);
            if (result.size.files >= 1000000 && result.peakMb >= 700) {
                met = false;
                std::printf("MISSED: %s peak memory %.0f MB\n", qPrintable(name), result.peakMb);
            }
        }
        if (result.coldSkipped)
            std::printf("Cold rows skipped: /proc/sys/vm/drop_caches cannot be written here.\n");
    }
    if (met)
        std::printf("\nEvery target met.\n");
    return 0;
}
