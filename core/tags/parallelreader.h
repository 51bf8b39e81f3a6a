#pragma once

#include <QList>

#include <functional>

class UserDialogs;

// Reads in flight at once for the tag commands: sized for the disk rather than for the
// cores. Measured cold on a 15-core machine: 8 threads read a folder 5x faster than one,
// 16 and 32 threads 6-8x; 16 costs the least for that.
inline constexpr int ioThreadCount = 16;

// Runs job(i) for every i from 0 to count - 1 on threads of its own (at most `threads`,
// never more than count), each thread taking the next index as it finishes one, and returns
// when every job has ended. Meanwhile the calling thread reports progress(done, count) to
// the dialogs, 0 first and count exactly once at the end, and keeps its event loop
// turning for repaints; user input waits, so no other command can start inside this one.
// The first exception a job throws stops the remaining jobs and is rethrown here.
void runInParallel(qsizetype count, const std::function<void(qsizetype)> &job, UserDialogs &dialogs,
                   int threads = ioThreadCount);

// The results of read(i) for every i from 0 to count - 1, in index order, read as
// runInParallel() runs its jobs. T must be default-constructible.
template <typename T, typename Read>
QList<T> readInParallel(qsizetype count, Read read, UserDialogs &dialogs,
                        int threads = ioThreadCount)
{
    QList<T> results(count);
    // Each job writes its own element of storage that never moves while they run.
    T *out = results.data();
    runInParallel(
        count, [out, &read](qsizetype i) { out[i] = read(i); }, dialogs, threads);
    return results;
}
