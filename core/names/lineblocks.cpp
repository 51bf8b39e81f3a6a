#include "core/names/lineblocks.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace {

// The edits use the processor only. Measured with the names tools at 100,000 lines on 15
// cores: one thread 57-88 ms, four 21-41, eight 11-23, fifteen 14-29 (no better than eight).
constexpr int mostThreads = 8;
// Fewer lines go to one thread: handing them out costs more than editing them.
constexpr qsizetype leastLinesToShare = 2048;

// The threads that edit lines, made once and kept until the program ends, each always
// editing the same share of the lines. glibc gives every thread a heap of its own, and a
// line keeps its bytes in the heap of the thread that made it until the line goes. Threads
// made anew for each command took whichever heaps the threads before them had left (the tag
// commands' among them), and the lines of command after command came to lie in all of
// those heaps, none of which could then shrink: the memory after each pass of the whole job
// over 100,000 files grew by some 10 MB. Kept threads keep their heaps, and a share that
// goes to the same thread every time makes each heap hold as much from command to command.
// (A pool that hands its tasks to whichever thread is free, as QThreadPool does, lets one
// heap hold two shares one time and none the next.)
class LineThreads {
public:
    static LineThreads &instance()
    {
        // Never destroyed: its threads wait for work as long as the program runs.
        static LineThreads *const threads =
            new LineThreads(std::clamp(int(std::thread::hardware_concurrency()), 1, mostThreads));
        return *threads;
    }

    int count() const { return int(m_threads.size()); }

    // Runs share(i) on thread i for every i below shares (at most count()), and returns once
    // every share is done; the first exception a share throws is rethrown here.
    void run(int shares, const std::function<void(int)> &share)
    {
        const std::lock_guard running(m_running);
        std::unique_lock lock(m_mutex);
        m_share = &share;
        m_shares = shares;
        m_pending = count();
        m_error = {};
        ++m_generation;
        m_work.notify_all();
        m_done.wait(lock, [&] { return m_pending == 0; });
        m_share = nullptr;
        if (const std::exception_ptr error = std::exchange(m_error, {}))
            std::rethrow_exception(error);
    }

private:
    explicit LineThreads(int count)
    {
        m_threads.reserve(size_t(count));
        for (int i = 0; i < count; ++i)
            m_threads.emplace_back([this, i] { serve(i); });
    }

    void serve(int index)
    {
        std::uint64_t seen = 0;
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_work.wait(lock, [&] { return m_generation != seen; });
            seen = m_generation;
            const std::function<void(int)> *share = index < m_shares ? m_share : nullptr;
            lock.unlock();
            std::exception_ptr error;
            if (share) {
                try {
                    (*share)(index);
                } catch (...) {
                    error = std::current_exception();
                }
            }
            lock.lock();
            if (error && !m_error)
                m_error = error;
            if (--m_pending == 0)
                m_done.notify_one();
        }
    }

    std::mutex m_running; // one run at a time
    std::mutex m_mutex;
    std::condition_variable m_work;
    std::condition_variable m_done;
    const std::function<void(int)> *m_share = nullptr;
    int m_shares = 0;
    int m_pending = 0;
    std::uint64_t m_generation = 0;
    std::exception_ptr m_error;
    std::vector<std::thread> m_threads;
};

} // namespace

void forEachLineBlock(qsizetype first, qsizetype end,
                      const std::function<void(qsizetype from, qsizetype to)> &work)
{
    if (end <= first)
        return;
    const qsizetype lines = end - first;
    const int shares = int(std::min<qsizetype>(lines / leastLinesToShare + 1, mostThreads));
    if (shares <= 1) {
        work(first, end);
        return;
    }
    LineThreads &threads = LineThreads::instance();
    const int used = std::min(shares, threads.count());
    if (used <= 1) {
        work(first, end);
        return;
    }
    threads.run(used, [&](int share) {
        work(first + lines * share / used, first + lines * (share + 1) / used);
    });
}
