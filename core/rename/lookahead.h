#pragma once

#include "core/base/clock.h"
#include "core/base/outcome.h"

#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Takes a look (a system call that only reads, such as the one at a file's kind) for each
// item of a pass, in the pass's order, on a thread of its own while the caller works
// through the items before it: take(i) hands over item i's look, waiting for it only where
// the thread is behind. On a local disk a look takes about an eighth of a rename's time,
// which the renames then no longer spend.
//
// The thread keeps at most `lead` items ahead of the caller, so that each look is still
// recent when its item comes up. It rests once it is that far ahead and is woken when the
// caller has taken half of them: one wake-up per half a lead, not one per item. A look
// older than `freshFor` when its item comes up (the caller waited on something, a box the
// user reads) is taken again by take() itself, so no item goes by a look older than that.
// Where no thread can be started, take() takes every look itself.
class LookAhead {
public:
    using Look = std::function<Outcome<void>(qsizetype index)>;
    struct Limits {
        qsizetype lead = 64;
        std::chrono::milliseconds freshFor{10};
    };

    // look is called on the look-ahead's thread; it must be safe to call beside the
    // caller's own work. clock must be too.
    LookAhead(qsizetype count, Look look, const Clock &clock, Limits limits);
    LookAhead(qsizetype count, Look look, const Clock &clock)
        : LookAhead(count, std::move(look), clock, Limits{})
    {}
    // Stops the thread where it is, also before every item was taken.
    ~LookAhead();
    LookAhead(const LookAhead &) = delete;
    LookAhead &operator=(const LookAhead &) = delete;

    // The look at item index. Items are taken in order, each once: 0, 1, 2... (one out
    // of that order is looked at there and then).
    Outcome<void> take(qsizetype index);

private:
    struct Taken {
        Outcome<void> outcome;
        Clock::TimePoint at;
    };
    void run();
    Taken &slotOf(qsizetype index) { return m_slots[size_t(index % m_limits.lead)]; }

    const qsizetype m_count;
    const Look m_look;
    const Clock &m_clock;
    const Limits m_limits;
    // A ring of lead slots: item i's look in slot i % lead, written by the thread only
    // while the caller has taken the item lead places before it.
    std::vector<Taken> m_slots;

    // The mutex and the flags only serve the waits: the counts alone hand the slots over.
    std::atomic<qsizetype> m_looked{0}; // items looked at, written by the thread
    std::atomic<qsizetype> m_taken{0};  // items taken, written by the caller
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_threadWaits{false};
    std::atomic<bool> m_callerWaits{false};
    std::mutex m_mutex;
    std::condition_variable m_threadWake;
    std::condition_variable m_callerWake;
    std::thread m_thread;
};
