/*
 * Measures how much a full journal history slows the start of the program, in two ways.
 * runStartupBench makes a scratch folder with 100 empty files and two data folders, one of which
 * fillHistory fills with journals. It first times the main window inside this process, switching
 * XDG_DATA_HOME between the two folders before the starts. printFirstPaints then starts separate
 * processes and compares their first paint with that of a small reference program. Failures throw
 * std::runtime_error, so no median includes a start that failed.
 */
#include "bench/startupbench.h"

#include "bench/stopwatch.h"
#include "core/journal/journalhistory.h"
#include "core/journal/renamejournal.h"
#include "core/platform/posixfilestore.h"
#include "tests/support/modalboxes.h"
#include "ui/app/programwindows.h"
#include "ui/windows/main.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <stdexcept>
#include <vector>

namespace {

// The names in the pairs need no files behind them: the journals are only saved here, and the
// folder holds other names.
void fillHistory(platform::FileStore &store, const QByteArray &folder)
{
    for (qsizetype b = 0; b < JournalHistory::kept; ++b) {
        RenameJournal journal = RenameJournal::begin(folder);
        journal.pairs.reserve(10000);
        for (int i = 0; i < 10000; ++i)
            journal.pairs.append({"old " + QByteArray::number(i) + ".mp3",
                                  "new " + QByteArray::number(i) + ".mp3",
                                  {},
                                  RenameJournal::PairOutcome::Done});
        // Even numbers give a finished journal and odd ones an undone one.
        journal.state = b % 2 ? RenameJournal::State::Undone : RenameJournal::State::Finished;
        if (!journal.save(store))
            throw std::runtime_error("cannot write a journal of the history");
    }
}

// From nothing to the main window shown with its folder read.
double timeStart(const QString &folder)
{
    return timeMs([&] {
        Windows windows = createWindows(QFile::encodeName(folder));
        windows.FmMain->show();
        windows.FmMain->recoverInterruptedBatches();
        // Showing the window leaves events behind; handling the pending ones here puts their work
        // inside the timed span.
        QApplication::processEvents();
    });
}

// The clock counts from a point that the processes of one machine share, so a reading taken here
// can be subtracted from one taken in a child.
qint64 monotonicNs()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    // Seconds and nanoseconds become one count: 2 s and 5 ns give 2000000005.
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// From the start of a process of `program` (built with bench/firstpaint.cpp) to the end of its
// first paint, in milliseconds, in a home of its own whose data folder is dataHome.
double timeFirstPaint(const QString &program, const QStringList &arguments, const QString &home,
                      const QString &dataHome)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    // Read before start(), so creating and loading the process count too.
    const qint64 start = monotonicNs();
    process.start(program, arguments);
    // waitForFinished() is false for a program that could not be started as well as for one still
    // running after 30 seconds; a crash shows in exitStatus().
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        throw std::runtime_error("the start of " + program.toStdString() + " did not end");
    const QByteArray output = process.readAllStandardOutput();
    const qsizetype at = output.indexOf("first_paint_ns ");
    if (at < 0)
        throw std::runtime_error(program.toStdString() + " told no first paint");
    // 15 is the length of the marker with its blank. A value of 5250000000 against a start of
    // 5000000000 gives 250 ms.
    const qint64 painted = output.mid(at + 15).split('\n').constFirst().toLongLong();
    return double(painted - start) / 1e6;
}

// The program's start to its first paint against a hello world's, both processes of their
// own built the same way, in alternation: the program with an empty journal history and a
// full one, the hello world between them.
void printFirstPaints(const QString &music, const QString &home, const QString &emptyData,
                      const QString &fullData, int runs)
{
    const QString directory = QCoreApplication::applicationDirPath();
    const QString probe = directory + QStringLiteral("/kolvane_startprobe");
    const QString hello = directory + QStringLiteral("/kolvane_hello");
    std::vector<double> none, full, reference;
    // One untimed start of each loads what every later one finds in the page cache.
    timeFirstPaint(probe, {music}, home, emptyData);
    timeFirstPaint(hello, {}, home, emptyData);
    // At least five passes are made, so a request for 3 still gives medians of 5 values.
    for (int run = 0; run < std::max(runs, 5); ++run) {
        none.push_back(timeFirstPaint(probe, {music}, home, emptyData));
        reference.push_back(timeFirstPaint(hello, {}, home, emptyData));
        full.push_back(timeFirstPaint(probe, {music}, home, fullData));
    }
    const double a = median(none);
    const double b = median(full);
    const double c = median(reference);
    // Both medians have to keep the limit: with the reference at 100 ms, 130 and 150 ms count as
    // missed, since 150 is above 140.
    const bool met = a <= 1.4 * c && b <= 1.4 * c;
    std::printf("\n| process start to first paint | median ms | against hello world |\n"
                "|---|---:|---:|\n"
                "| hello world (QLabel) | %.2f | |\n"
                "| kolvane, no journals | %.2f | %.2f× |\n"
                "| kolvane, %lld journals | %.2f | %.2f× |\n"
                "\nTarget: within 1.4× of the hello world: %s\n",
                c, a, a / c, qlonglong(JournalHistory::kept), b, b / c, met ? "met" : "MISSED");
}

} // namespace

int runStartupBench(const QString &parent, int runs)
{
    QTemporaryDir scratch(QDir(parent).filePath(QStringLiteral("kolvane-startup-XXXXXX")));
    if (!scratch.isValid())
        throw std::runtime_error("cannot make a scratch folder");
    const QString emptyData = scratch.filePath(QStringLiteral("empty"));
    const QString fullData = scratch.filePath(QStringLiteral("full"));
    const QString music = scratch.filePath(QStringLiteral("music"));
    QDir().mkpath(music);
    for (int i = 0; i < 100; ++i) {
        QFile file(QDir(music).filePath(QStringLiteral("%1.mp3").arg(i)));
        if (!file.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write a file of the folder");
    }
    ModalBoxes boxes; // no box is expected; one would be answered rather than block
    // Has to be set before the store is built: writableLocation() reads the variable, and the
    // journals must land where a start with fullData looks for them.
    qputenv("XDG_DATA_HOME", QFile::encodeName(fullData));
    platform::PosixFileStore store(
        QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
                          QStringLiteral("/journals")));
    fillHistory(store, QFile::encodeName(music));

    std::vector<double> none;
    std::vector<double> full;
    timeStart(music); // the first start loads what every later one finds loaded
    for (int run = 0; run < runs; ++run) {
        // Set outside timeStart, so the switch is not in the figure. Taking turns spreads a slow
        // drift of the machine over both medians.
        qputenv("XDG_DATA_HOME", QFile::encodeName(emptyData));
        none.push_back(timeStart(music));
        qputenv("XDG_DATA_HOME", QFile::encodeName(fullData));
        full.push_back(timeStart(music));
    }
    // A box would have been answered within a timed start and so have changed its figure; the
    // medians are then not printed.
    if (!boxes.takeShown().isEmpty())
        throw std::runtime_error("the start showed a box");
    const double a = median(none);
    const double b = median(full);
    std::printf("| start-up | no journals ms | %lld journals ms | ratio |\n|---|---:|---:|---:|\n"
                "| main window shown | %.2f | %.2f | %.3f× |\n",
                qlonglong(JournalHistory::kept), a, b, b / a);
    const QString home = scratch.filePath(QStringLiteral("home"));
    QDir().mkpath(home);
    printFirstPaints(music, home, emptyData, fullData, runs);
    return 0;
}
