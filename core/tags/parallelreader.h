#pragma once

#include <QList>

#include <chrono>
#include <functional>

class Clock;
class UserDialogs;

// How many jobs run at once: start at first, and grow to most once the first jobs show
// that they wait (on the disk) rather than work. A plain number is a fixed count. The
// first jobs are timed on clock, the steady clock where none is given (a test hands in
// one whose time the jobs move themselves, so the decision does not hang on the machine's
// load).
struct ReaderThreads {
    int first;
    int most;
    const Clock *clock = nullptr;
    // Each thread opens and closes its files in a descriptor table of its own
    // (platform::useOwnDescriptorTable), for jobs that open files: on one shared table the
    // threads wait on its lock more than on the files. A descriptor one thread opens then
    // never reaches another: only for a job whose threads share none (the tag commands,
    // which share their folders' handles, do not use it).
    bool ownDescriptorTables = false;

    constexpr ReaderThreads(int fixed) : first(fixed), most(fixed) {}
    constexpr ReaderThreads(int start, int limit, const Clock *jobClock = nullptr)
        : first(start), most(limit), clock(jobClock)
    {}
    constexpr ReaderThreads openingFiles() const
    {
        ReaderThreads threads = *this;
        threads.ownDescriptorTables = true;
        return threads;
    }
};

// Reads in flight at once for the tag commands: sized for the disk rather than for the
// cores. Measured on a 15-core machine with a virtio disk: cold, 16 threads read 100,000
// files in 2.0 s and 64 in 1.3 s; warm, more than 16 only contend for the kernel's
// descriptor table. So 16 first, 64 where the first reads wait on the disk. A listing's
// files are read through the handles of their folders (FolderHandles): where those were
// all opened beforehand, each thread reads on a descriptor table of its own; in a larger
// tree a folder is opened by the first thread that reads one of its files and closed by
// the last, which a table of each thread's own would not let the others use, so there the
// threads share the process's table.
inline constexpr int ioThreadCount = 16;
inline constexpr ReaderThreads ioThreads{ioThreadCount, 64};
template <typename Handles> constexpr ReaderThreads threadsFor(const Handles &handles)
{
    return handles.openedBeforehand() ? ioThreads.openingFiles() : ioThreads;
}
// The jobs that tell: how long the first ones take on average. A read from the page cache
// takes some tens of microseconds even with 16 threads side by side; one that waits for
// the disk takes hundreds.
inline constexpr int sampledJobs = 100;
inline constexpr std::chrono::microseconds waitingJob(100);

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

// Runs job(i) for every i from 0 to count - 1 on threads of its own (threads.first at once,
// threads.most once the first sampledJobs jobs took waitingJob or more on average; never
// more than count), each thread taking the next index as it finishes one, and returns
// when every job has ended. The calling thread meanwhile only waits and reports progress;
// it never turns an event loop itself. The first exception a job throws stops the
// remaining jobs and is rethrown here.
void runInParallel(qsizetype count, const std::function<void(qsizetype)> &job,
                   const ParallelProgress &progress, ReaderThreads threads = ioThreads);

// The results of read(i) for every i from 0 to count - 1, in index order, read as
// runInParallel() runs its jobs. T must be default-constructible.
template <typename T, typename Read>
QList<T> readInParallel(qsizetype count, Read read, const ParallelProgress &progress,
                        ReaderThreads threads = ioThreads)
{
    QList<T> results(count);
    // Each job writes its own element of storage that never moves while they run.
    T *out = results.data();
    runInParallel(
        count, [out, &read](qsizetype i) { out[i] = read(i); }, progress, threads);
    return results;
}
