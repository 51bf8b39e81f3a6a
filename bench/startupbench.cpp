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
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <stdexcept>
#include <vector>

namespace {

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
        QApplication::processEvents();
    });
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
    qputenv("XDG_DATA_HOME", QFile::encodeName(fullData));
    platform::PosixFileStore store(
        QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
                          QStringLiteral("/journals")));
    fillHistory(store, QFile::encodeName(music));

    std::vector<double> none;
    std::vector<double> full;
    timeStart(music); // the first start loads what every later one finds loaded
    for (int run = 0; run < runs; ++run) {
        qputenv("XDG_DATA_HOME", QFile::encodeName(emptyData));
        none.push_back(timeStart(music));
        qputenv("XDG_DATA_HOME", QFile::encodeName(fullData));
        full.push_back(timeStart(music));
    }
    if (!boxes.takeShown().isEmpty())
        throw std::runtime_error("the start showed a box");
    const double a = median(none);
    const double b = median(full);
    std::printf("| start-up | no journals ms | %lld journals ms | ratio |\n|---|---:|---:|---:|\n"
                "| main window shown | %.2f | %.2f | %.3f× |\n",
                qlonglong(JournalHistory::kept), a, b, b / a);
    return 0;
}
