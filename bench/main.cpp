// kolvane_bench: the whole job on 1,000, 10,000 and 100,000 generated MP3 files, timed
// against a plain POSIX floor. Each size runs in a child process of its own, so that its
// peak memory is its own; the parent prints the table and writes it as CSV. Each pass
// runs warm and then, where the page cache may be dropped (as root), cold.
//
//   kolvane_bench [--sizes 1000,10000,100000] [--runs 5] [--dir PARENT] [--csv FILE]
//                 [--locale NAME] [--core] [--warm-only] [--job-only] [--tags] [--formats]
//                 [--lying-tags] [--startup] [--editor]
//                 [--tree FILES:ALBUMS,... [--listing-only]]
//
// The files go into a fresh directory under PARENT ($KOLVANE_BENCH_DIR, else the
// directory of this program), which must be on a disk, and are removed at the end.

#include "bench/coredriver.h"
#include "bench/floor.h"
#include "bench/formatbench.h"
#include "bench/lyingtagbench.h"
#include "bench/mp3set.h"
#include "bench/pagecache.h"
#include "bench/programsteps.h"
#include "bench/report.h"
#include "bench/scratchdirectory.h"
#include "bench/startupbench.h"
#include "bench/tagbench.h"
#include "bench/treebench.h"
#include "core/base/freedmemory.h"
#if KOLVANE_BENCH_WINDOW
#include "bench/editorbench.h"
#include "bench/windowdriver.h"
#endif

#include <QApplication>
#include <QCommandLineParser>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <sys/resource.h>
#include <unistd.h>

namespace {

struct Options {
    QList<int> sizes{1000, 10000, 100000};
    int runs = 5;
    QString directory;
    QString csv;
    QString locale;
    bool core = false;      // the core's commands over stand-in lists instead of the window
    bool tags = false;      // the tag reading benchmark, warm and cold
    bool formats = false;   // the sound formats benchmark
    bool lyingTags = false; // the tag fields of sparse files with lying tag sizes
    bool editor = false;    // the names editor against QPlainTextEdit
    bool warmOnly = false;  // no cold passes of the whole job
    bool jobOnly = false;   // the whole job's steps alone, warm
    int child = 0;          // the size a child process runs, 0 in the parent
    bool numbered = false;  // the child enters a folder of numbered names only
};

void say(const QString &text)
{
    std::fprintf(stderr, "%s\n", qPrintable(text));
    std::fflush(stderr);
}

Options parse(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Times the whole renaming job against a plain POSIX floor on generated MP3 files."));
    parser.addHelpOption();
    const QCommandLineOption sizes(QStringLiteral("sizes"), QStringLiteral("File counts."),
                                   QStringLiteral("list"), QStringLiteral("1000,10000,100000"));
    const QCommandLineOption runs(QStringLiteral("runs"), QStringLiteral("Timed passes per size."),
                                  QStringLiteral("n"), QStringLiteral("5"));
    const QCommandLineOption dir(QStringLiteral("dir"),
                                 QStringLiteral("Where the scratch directory goes (on a disk)."),
                                 QStringLiteral("path"));
    const QCommandLineOption csv(QStringLiteral("csv"), QStringLiteral("CSV file to write."),
                                 QStringLiteral("file"));
    const QCommandLineOption locale(QStringLiteral("locale"),
                                    QStringLiteral("Locale for the file list's order."),
                                    QStringLiteral("name"));
    const QCommandLineOption core(
        QStringLiteral("core"),
        QStringLiteral("Run the core's commands over stand-in lists, not the main window."));
    const QCommandLineOption warmOnly(
        QStringLiteral("warm-only"),
        QStringLiteral("Time the whole job warm only; by default each pass runs it cold too, "
                       "where /proc/sys/vm/drop_caches may be written."));
    const QCommandLineOption jobOnly(
        QStringLiteral("job-only"),
        QStringLiteral("Run only the whole job's steps, warm, without the rows held against "
                       "them, so that the peak memory is the job's (as for 1,000,000 files)."));
    const QCommandLineOption tags(
        QStringLiteral("tags"),
        QStringLiteral("Time the tag reading alone, warm and cold (cold needs the right to "
                       "write /proc/sys/vm/drop_caches), and print its own table."));
    const QCommandLineOption formats(
        QStringLiteral("formats"),
        QStringLiteral("Time each sound format's worst case, and the listing and the tag "
                       "reading of the largest size in mixed formats; print its own table."));
    const QCommandLineOption lyingTags(
        QStringLiteral("lying-tags"),
        QStringLiteral("Read the tag fields of sixteen sparse 1 GB files whose tags declare "
                       "sizes past their bounds; print the time and the peak memory."));
    const QCommandLineOption startup(
        QStringLiteral("startup"),
        QStringLiteral("Time the main window's start with no journals and with a full history, "
                       "and print its own table."));
    const QCommandLineOption editor(
        QStringLiteral("editor"),
        QStringLiteral("Time the names editor against QPlainTextEdit on lists of as many lines "
                       "as --sizes gives (load, numbering, one typed key, memory)."));
    const QCommandLineOption child(QStringLiteral("child"), QStringLiteral("Internal."),
                                   QStringLiteral("files"));
    const QCommandLineOption numbered(QStringLiteral("numbered"), QStringLiteral("Internal."));
    parser.addOptions({sizes, runs, dir, csv, locale, core, warmOnly, jobOnly, tags, formats,
                       lyingTags, startup, editor, child, numbered});
    parser.process(arguments);

    Options options;
    options.sizes.clear();
    for (const QString &size : parser.value(sizes).split(QLatin1Char(','))) {
        const int n = size.toInt();
        if (n <= 0)
            throw std::runtime_error("bad size: " + size.toStdString());
        options.sizes.append(n);
    }
    options.runs = std::max(1, parser.value(runs).toInt());
    options.directory = ScratchDirectory::parentFor(parser.value(dir));
    options.csv =
        ScratchDirectory::csvFileFor(parser.value(csv), QStringLiteral("kolvane-bench.csv"));
    options.locale = parser.value(locale);
    options.core = parser.isSet(core);
    options.tags = parser.isSet(tags);
    options.formats = parser.isSet(formats);
    options.lyingTags = parser.isSet(lyingTags);
    options.editor = parser.isSet(editor);
    options.warmOnly = parser.isSet(warmOnly) || parser.isSet(jobOnly);
    options.jobOnly = parser.isSet(jobOnly);
    options.child = parser.value(child).toInt();
    options.numbered = parser.isSet(numbered);
    return options;
}

void report(const QString &step, double ms)
{
    std::printf("ms %s %.4f\n", qPrintable(step), ms);
}

// The resident memory now, for the share the benchmark's own data takes.
void reportMemory(const QString &name)
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return;
    const QList<QByteArray> pages = statm.readAll().split(' ');
    if (pages.size() > 1)
        std::printf("%s %lld\n", qPrintable(name),
                    pages.at(1).toLongLong() * (sysconf(_SC_PAGESIZE) / 1024));
}

// The process's peak memory since it began or since the peak was last started afresh.
long peakMemoryKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').constFirst().toLong();
        }
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The peak memory of the program's own passes, and of the whole process. The floor's
// passes run in the same process and hold every name three times over (a list before, a
// list of targets and a list after) beside what the window keeps between passes: at
// 300,000 files the process's peak was the floor's. Linux starts the peak afresh when
// asked (clear_refs, which getrusage's peak follows too); where it will not, the program's
// peak is the whole process's.
class PeakMemory {
public:
    template <typename Pass> auto ofProgram(Pass pass)
    {
        const long before = peakMemoryKb();
        m_process = std::max(m_process, before);
        QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
        m_apart = m_apart && clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
        auto result = pass();
        const long peak = peakMemoryKb();
        m_program = std::max(m_program, m_apart ? peak : std::max(peak, before));
        m_process = std::max(m_process, peak);
        return result;
    }
    long programKb() const { return m_program; }
    long processKb() const { return std::max(m_process, peakMemoryKb()); }

private:
    long m_program = 0;
    long m_process = 0;
    bool m_apart = true;
};

// One size, in this process: write the files, warm the caches with one untimed pass of
// each, then alternate timed passes of the floor and of the program, each pass warm and
// then cold: the page cache dropped before the floor's whole job and again before the
// program's.
int runChild(const Options &options)
{
    const int n = options.child;
    if (!options.locale.isEmpty())
        QLocale::setDefault(QLocale(options.locale));
    ScratchDirectory scratch(options.directory);
    say(QStringLiteral("%1 files: writing into %2 (%3)")
            .arg(n)
            .arg(scratch.path(), scratch.fileSystem()));
    // The rename journal goes beside the files, on the same disk, not into the user's data.
    const QTemporaryDir state(QFileInfo(scratch.path()).absolutePath() +
                              QStringLiteral("/kolvane-bench-state-XXXXXX"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(state.path()));
    Floor floor(QFile::encodeName(scratch.path()).toStdString());
    std::unique_ptr<JobDriver> driver;
#if KOLVANE_BENCH_WINDOW
    if (!options.core)
        driver = std::make_unique<WindowDriver>();
#endif
    if (!driver)
        driver = std::make_unique<CoreDriver>();
    if (options.numbered) {
        // Numbered names in a process of their own, so that the main job's peak memory
        // stays the main job's.
        const size_t order = orderedNamesHash(writeNumberedSet(scratch.path(), n));
        say(QStringLiteral("%1 numbered files: warming up").arg(n));
        floor.scan();
        timeEnter(*driver, scratch.path(), order);
        for (int r = 0; r < options.runs; ++r) {
            throwIfInterrupted();
            report(QStringLiteral("floor.scan.numbered"), floor.scan());
            report(QStringLiteral("enter.numbered"), timeEnter(*driver, scratch.path(), order));
        }
        return 0;
    }
    writeMp3Set(scratch.path(), n);
    ProgramSteps program(scratch.path(), n, std::move(driver));
    reportMemory(QStringLiteral("ready_rss_kb"));
    const bool cold = !options.warmOnly && dropPageCache();
    if (!options.warmOnly && !cold)
        std::printf("cold_skipped 1\n");

    say(QStringLiteral("%1 files: warming up").arg(n));
    const ProgramSteps::Cache warm =
        options.jobOnly ? ProgramSteps::Cache::WarmJobOnly : ProgramSteps::Cache::Warm;
    PeakMemory peak;
    const auto runProgram = [&](ProgramSteps::Cache cache) {
        return peak.ofProgram([&] { return program.run(cache); });
    };
    floor.run();
    runProgram(warm);
    for (int r = 0; r < options.runs; ++r) {
        throwIfInterrupted();
        say(QStringLiteral("%1 files: pass %2 of %3").arg(n).arg(r + 1).arg(options.runs));
        const FloorTimes f = floor.run();
        report(QStringLiteral("floor.scan"), f.scan);
        report(QStringLiteral("floor.tags"), f.tags);
        report(QStringLiteral("floor.rename"), f.rename);
        report(QStringLiteral("floor.rescan"), f.rescan);
        report(QStringLiteral("floor.tags.parallel"), floor.parallelTags());
        const QMap<QString, double> p = runProgram(warm);
        for (auto it = p.cbegin(); it != p.cend(); ++it)
            report(it.key(), it.value());
        if (cold) {
            if (!dropPageCache())
                throw std::runtime_error("cannot drop the page cache");
            const FloorTimes fc = floor.run();
            report(QStringLiteral("floor.scan.cold"), fc.scan);
            report(QStringLiteral("floor.tags.cold"), fc.tags);
            report(QStringLiteral("floor.rename.cold"), fc.rename);
            report(QStringLiteral("floor.rescan.cold"), fc.rescan);
            if (!dropPageCache())
                throw std::runtime_error("cannot drop the page cache");
            report(QStringLiteral("floor.tags.parallel.cold"), floor.parallelTags());
            const QMap<QString, double> pc = runProgram(ProgramSteps::Cache::Cold);
            for (auto it = pc.cbegin(); it != pc.cend(); ++it)
                report(it.key(), it.value());
        }
        // What the process holds once a full pass is over, and of it what the names
        // editor's undo history holds by design.
        reportMemory(QStringLiteral("pass_rss_kb"));
        std::printf("pass_history_kb %lld\n", qlonglong(program.heldByUndoHistory() / 1024));
    }
    std::printf("peak_rss_kb %ld\n", peak.programKb());
    std::printf("process_peak_rss_kb %ld\n", peak.processKb());
    // READTAGS once the job's peak memory is known, warm and, where the passes ran cold,
    // cold.
    if (!options.jobOnly) {
        // Each against a raw read of the same bytes on the same threads, alternated; warm
        // after an untimed read, as READTAGS is.
        for (int r = 0; r < options.runs; ++r) {
            throwIfInterrupted();
            floor.parallelTagBytes();
            report(QStringLiteral("floor.tagbytes.parallel"), floor.parallelTagBytes());
            report(QStringLiteral("READTAGS"), program.timeReadTags(ProgramSteps::Cache::Warm));
            if (cold) {
                if (!dropPageCache())
                    throw std::runtime_error("cannot drop the page cache");
                report(QStringLiteral("floor.tagbytes.parallel.cold"), floor.parallelTagBytes());
                report(QStringLiteral("READTAGS.cold"),
                       program.timeReadTags(ProgramSteps::Cache::Cold));
            }
        }
    }
    return 0;
}

SizeResult runSize(const Options &options, int n)
{
    QStringList arguments{QStringLiteral("--child"), QString::number(n),
                          QStringLiteral("--runs"),  QString::number(options.runs),
                          QStringLiteral("--dir"),   options.directory};
    if (!options.locale.isEmpty())
        arguments << QStringLiteral("--locale") << options.locale;
    if (options.core)
        arguments << QStringLiteral("--core");
    if (options.warmOnly)
        arguments << QStringLiteral("--warm-only");
    if (options.jobOnly)
        arguments << QStringLiteral("--job-only");
    const auto run = [&](const QStringList &childArguments) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), childArguments);
        if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit ||
            child.exitCode() != 0)
            throw std::runtime_error("the run with " + std::to_string(n) + " files failed");
        return child.readAllStandardOutput();
    };
    // The job, then the numbered names; only the job's memory is reported.
    QByteArray output = run(arguments);
    for (const QByteArray &line : run(arguments << QStringLiteral("--numbered")).split('\n')) {
        if (line.startsWith("ms "))
            output += '\n' + line;
    }

    SizeResult result;
    result.files = n;
    for (const QByteArray &line : output.split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() == 3 && parts.at(0) == "ms")
            result.ms[QString::fromUtf8(parts.at(1))].push_back(parts.at(2).toDouble());
        else if (parts.size() == 2 && parts.at(0) == "peak_rss_kb")
            result.peakRssMb = parts.at(1).toDouble() / 1024;
        else if (parts.size() == 2 && parts.at(0) == "process_peak_rss_kb")
            result.processPeakRssMb = parts.at(1).toDouble() / 1024;
        else if (parts.size() == 2 && parts.at(0) == "ready_rss_kb")
            result.readyRssMb = parts.at(1).toDouble() / 1024;
        else if (parts.size() == 2 && parts.at(0) == "cold_skipped")
            result.coldSkipped = true;
        else if (parts.size() == 2 && parts.at(0) == "pass_rss_kb")
            result.passRssMb.push_back(parts.at(1).toDouble() / 1024);
        else if (parts.size() == 2 && parts.at(0) == "pass_history_kb")
            result.passHistoryMb.push_back(parts.at(1).toDouble() / 1024);
    }
    return result;
}

int runParent(const Options &options)
{
    QList<SizeResult> sizes;
    for (const int n : options.sizes) {
        throwIfInterrupted();
        sizes.append(runSize(options, n));
    }
    const Report report(sizes);
    const QString locale = options.locale.isEmpty() ? QLocale().name() : options.locale;
    const QString heading =
        QStringLiteral("Kolvane benchmark, %1; %2 passes per size, median ms; %3, %4 cores, "
                       "Qt %5, locale %6; %7\n\n")
            .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd")))
            .arg(options.runs)
            .arg(QSysInfo::prettyProductName())
            .arg(QThread::idealThreadCount())
            .arg(QLibraryInfo::version().toString(), locale,
#if KOLVANE_BENCH_WINDOW
                 options.core ? QStringLiteral("core commands over stand-in lists")
                              : QStringLiteral("the main window through its actions"));
#else
                 QStringLiteral("core commands over stand-in lists"));
#endif
    std::printf("%s%s", qPrintable(heading), qPrintable(report.table()));
    if (std::any_of(sizes.cbegin(), sizes.cend(),
                    [](const SizeResult &s) { return s.coldSkipped; }))
        std::printf("\nCold rows skipped: /proc/sys/vm/drop_caches cannot be written here.\n");
    for (const SizeResult &size : sizes) {
        if (size.passRssMb.empty())
            continue;
        std::printf("\nRSS after each pass at %d files, MB (the undo history's share):",
                    size.files);
        for (size_t pass = 0; pass < size.passRssMb.size(); ++pass)
            std::printf(" %.0f (%.0f)", size.passRssMb[pass],
                        pass < size.passHistoryMb.size() ? size.passHistoryMb[pass] : 0.0);
        std::printf("\n");
    }
    if (report.misses().isEmpty())
        std::printf("\nEvery target met.\n");
    for (const QString &miss : report.misses())
        std::printf("MISSED: %s\n", qPrintable(miss));

    QFile csv(options.csv);
    if (!csv.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write " + options.csv.toStdString());
    csv.write(report.csv().toUtf8());
    say(QStringLiteral("CSV written to %1").arg(options.csv));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    // As the program holds its heaps.
    boundMemoryHeaps();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ScratchDirectory::catchInterrupts();
    try {
        QStringList arguments;
        for (int i = 0; i < argc; ++i)
            arguments << QString::fromLocal8Bit(argv[i]);
#if KOLVANE_BENCH_WINDOW
        const qsizetype editor = arguments.indexOf(QStringLiteral("--editor-child"));
        if (editor > 0 && editor + 1 < arguments.size()) {
            QApplication app(argc, argv);
            const QString kind = arguments.at(editor + 1);
            arguments.remove(editor, 2);
            const Options options = parse(arguments);
            return runEditorChild(kind, options.sizes.constFirst(), options.runs);
        }
#endif
        // The collection benchmark parses its own few options; --listing-only leaves out
        // the whole job.
        const bool listingOnly = arguments.removeAll(QStringLiteral("--listing-only")) > 0;
        if (const qsizetype tree = arguments.indexOf(QStringLiteral("--tree-child")); tree > 0) {
            QApplication app(argc, argv);
            const Options options = parse(arguments.mid(0, tree) + arguments.mid(tree + 2));
            return runTreeChild(options.directory,
                                parseTreeSizes(arguments.value(tree + 1)).first(), options.runs,
                                options.warmOnly, listingOnly);
        }
        if (const qsizetype tree = arguments.indexOf(QStringLiteral("--tree")); tree > 0) {
            QCoreApplication app(argc, argv);
            const QString sizes = arguments.value(tree + 1, QStringLiteral("100000:10000"));
            const Options options = parse(arguments.mid(0, tree) + arguments.mid(tree + 2));
            return runTreeBench(options.directory, parseTreeSizes(sizes), options.runs,
                                options.warmOnly, listingOnly);
        }
        bool child = arguments.contains(QStringLiteral("--child"));
        if (child) {
            QApplication app(argc, argv);
            return runChild(parse(arguments));
        }
        if (arguments.contains(QStringLiteral("--startup"))) {
            QApplication app(argc, argv);
            const Options options = parse(arguments);
            return runStartupBench(options.directory, options.runs);
        }
        QCoreApplication app(argc, argv);
        const Options options = parse(arguments);
        if (options.lyingTags)
            return runLyingTagBench(options.directory, options.runs);
        if (options.tags)
            return runTagBench(options.directory, options.sizes, options.runs);
        if (options.formats)
            return runFormatBench(options.directory, QStringLiteral(KOLVANE_FORMAT_FIXTURES),
                                  options.sizes.last(), options.runs);
#if KOLVANE_BENCH_WINDOW
        if (options.editor)
            return runEditorBench(options.sizes, options.runs);
#endif
        return runParent(options);
    } catch (const std::exception &e) {
        say(QStringLiteral("kolvane_bench: %1").arg(QString::fromLocal8Bit(e.what())));
        return 1;
    }
}
