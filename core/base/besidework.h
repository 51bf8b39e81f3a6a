#pragma once

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <type_traits>
#include <utility>

// Work that runs beside the calling thread, on one thread kept for it as long as the program
// runs: a batch's reading of its folder for the pre-flight, the writing of its journal.
// glibc gives every thread a heap of its own and keeps what a thread allocated in that heap
// until it is freed, by whatever thread frees it; a thread started for each batch took
// whichever heap the threads before it had left, and the folder's names it read for the
// pre-flight (some 3 MB at 100,000 files) stayed resident there once freed: the memory grew
// by that much with every batch, from heap to heap. The one kept thread keeps its heap,
// which each batch's work reuses.
namespace BesideWork {

// Hands work to the kept thread, in the order given.
void post(std::function<void()> work);

} // namespace BesideWork

// The result of work run beside the calling thread. Its going waits for the work to end (as
// a future of std::async does), so the work may use what the caller holds until then.
template <typename T> class BesideResult {
public:
    BesideResult() = default;
    explicit BesideResult(std::future<T> result) : m_result(std::move(result)) {}
    BesideResult(BesideResult &&) noexcept = default;
    BesideResult &operator=(BesideResult &&other) noexcept
    {
        if (this != &other) {
            wait();
            m_result = std::move(other.m_result);
        }
        return *this;
    }
    ~BesideResult() { wait(); }

    bool valid() const { return m_result.valid(); }
    // A result made from a deferred future (work done only when first asked for) is not
    // waited for: its work never runs unless get() asks.
    void wait() const
    {
        if (m_result.valid() &&
            m_result.wait_for(std::chrono::seconds(0)) != std::future_status::deferred)
            m_result.wait();
    }
    // Once only.
    T get() { return m_result.get(); }

private:
    std::future<T> m_result;
};

// Runs work() on the kept thread and gives its result (or what it threw) when asked.
template <typename Work> auto runBeside(Work work)
{
    using Result = std::invoke_result_t<Work>;
    auto task = std::make_shared<std::packaged_task<Result()>>(std::move(work));
    BesideResult<Result> result(task->get_future());
    BesideWork::post([task] { (*task)(); });
    return result;
}
