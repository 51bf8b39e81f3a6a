#include "core/tags/parallelreader.h"

#include "core/base/clock.h"
#include "core/base/userdialogs.h"
#include "core/platform/threaddescriptors.h"

#include <QScopeGuard>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// How often the waiting thread wakes to report progress.
constexpr std::chrono::milliseconds reportInterval(20);

} // namespace

ParallelProgress progressTo(UserDialogs &dialogs)
{
    return [&dialogs, reported = qsizetype(-1)](qsizetype done, qsizetype total) mutable {
        const bool first = reported < 0;
        if (done != reported) {
            reported = done;
            dialogs.progress(done, total);
        }
        // Only while the reads go on: a command that is over in one report's time never
        // lets another event in.
        if (!first && done < total)
            dialogs.keepResponsive();
    };
}

void runInParallel(qsizetype count, const std::function<void(qsizetype)> &job,
                   const ParallelProgress &progress, ReaderThreads threads)
{
    progress(0, count);
    if (count <= 0)
        return;

    std::atomic<qsizetype> next = 0;
    std::atomic<qsizetype> done = 0;
    std::atomic<bool> failed = false;
    std::mutex mutex;
    std::condition_variable finished;
    int running = int(std::clamp<qsizetype>(threads.first, 1, count));
    const int most = int(std::clamp<qsizetype>(threads.most, running, count));
    std::exception_ptr error;
    // The first jobs' time, to tell whether they wait; only where the pool may grow.
    std::atomic<bool> deciding = most > running;
    const qsizetype sample = std::min<qsizetype>(sampledJobs, count);
    std::atomic<qsizetype> sampled = 0;
    std::atomic<std::int64_t> sampledNs = 0;
    static const SteadyClock steady;
    const Clock &clock = threads.clock ? *threads.clock : steady;

    const auto work = [&] {
        if (threads.ownDescriptorTables)
            platform::useOwnDescriptorTable();
        for (;;) {
            const qsizetype i = next.fetch_add(1, std::memory_order_relaxed);
            if (i >= count || failed.load(std::memory_order_relaxed))
                break;
            try {
                const bool timed = i < sample && deciding.load(std::memory_order_relaxed);
                const Clock::TimePoint start = timed ? clock.now() : Clock::TimePoint();
                job(i);
                if (timed) {
                    sampledNs.fetch_add(std::chrono::nanoseconds(clock.now() - start).count(),
                                        std::memory_order_relaxed);
                    sampled.fetch_add(1, std::memory_order_release);
                }
            } catch (...) {
                const std::lock_guard lock(mutex);
                if (!error)
                    error = std::current_exception();
                failed = true;
            }
            done.fetch_add(1, std::memory_order_relaxed);
        }
        const std::lock_guard lock(mutex);
        if (--running == 0)
            finished.notify_one();
    };

    std::vector<std::thread> pool;
    pool.reserve(std::size_t(most));
    // Whatever way this function leaves, no thread outlives the state it works on: a
    // failing progress report stops the remaining jobs and waits for the running ones.
    const auto joinAll = qScopeGuard([&] {
        failed = true;
        for (std::thread &thread : pool) {
            if (thread.joinable())
                thread.join();
        }
    });
    for (int t = running; t > 0; --t)
        pool.emplace_back(work);

    std::unique_lock lock(mutex);
    while (!finished.wait_for(lock, reportInterval, [&] { return running == 0; })) {
        if (deciding.load(std::memory_order_relaxed) &&
            sampled.load(std::memory_order_acquire) >= sample) {
            deciding.store(false, std::memory_order_relaxed);
            const auto average = std::chrono::nanoseconds(sampledNs.load() / sample);
            // The jobs wait: more of them in flight let the disk answer more at once.
            if (average >= waitingJob) {
                for (int t = most - running; t > 0; --t) {
                    ++running;
                    pool.emplace_back(work);
                }
            }
        }
        lock.unlock();
        // The total is reported once, after every thread has ended.
        progress(std::min(done.load(std::memory_order_relaxed), count - 1), count);
        lock.lock();
    }
    lock.unlock();
    for (std::thread &thread : pool)
        thread.join();
    if (error)
        std::rethrow_exception(error);
    progress(count, count);
}
