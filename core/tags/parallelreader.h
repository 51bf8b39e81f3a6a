#pragma once

#include <QList>

#include <functional>

class UserDialogs;

// Reads in flight at once for the tag commands: sized for the disk rather than for the
// cores. Measured cold on a 15-core machine: 8 threads read a folder 5x faster than one,
// 16 and 32 threads 6-8x; 16 costs the least for that.
inline constexpr int ioThreadCount = 16;

// What the calling thread hears while the jobs run on other threads: progress(0, count)
// first, then about every 20 ms the number of jobs done so far, also when it has not moved
// (a slow disk can hold every thread at once, and the receiver may want to repaint
// meanwhile), and progress(count, count) exactly once at the end. Called on the calling
// thread only.
using ParallelProgress = std::function<void(qsizetype done, qsizetype total)>;

// The progress as a command reports it to the dialogs: each new count goes to progress(),
// and every report between the first and the last, moved or not, to keepResponsive(),
// where the window decides how it stays responsive while the calling thread waits.
ParallelProgress progressTo(UserDialogs &dialogs);

// Runs job(i) for every i from 0 to count - 1 on threads of its own (at most `threads`,
// never more than count), each thread taking the next index as it finishes one, and returns
// when every job has ended. The calling thread meanwhile only waits and reports progress;
// it never turns an event loop itself. The first exception a job throws stops the
// remaining jobs and is rethrown here.
void runInParallel(qsizetype count, const std::function<void(qsizetype)> &job,
                   const ParallelProgress &progress, int threads = ioThreadCount);

// The results of read(i) for every i from 0 to count - 1, in index order, read as
// runInParallel() runs its jobs. T must be default-constructible.
template <typename T, typename Read>
QList<T> readInParallel(qsizetype count, Read read, const ParallelProgress &progress,
                        int threads = ioThreadCount)
{
    QList<T> results(count);
    // Each job writes its own element of storage that never moves while they run.
    T *out = results.data();
    runInParallel(
        count, [out, &read](qsizetype i) { out[i] = read(i); }, progress, threads);
    return results;
}

// Gives back to the system the memory that the reading threads freed. Each thread
// allocates from a heap of its own, and what the results held goes back there when they
// are freed; glibc keeps such memory until asked, which at 100,000 files leaves tens of
// megabytes behind every tag command. A command calls this once its results are gone.
void giveBackReadersMemory();
