/*
 * Runs work on a second thread while the calling thread loops in serve(), showing dialogs on the
 * work's behalf. The two meet in one RelayedDialogs object: the work's thread posts a request, a
 * progress report or the end under m_mutex, and serve() picks it up. A request blocks the work's
 * thread until it is served, while a progress report does not. The loop ends only through end(),
 * after which the thread is joined and a caught exception is rethrown on the calling thread.
 */
#include "core/base/offthreadwork.h"

#include "core/base/userdialogs.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace {

// How often the waiting thread wakes to pass on progress and keep the window painted.
constexpr std::chrono::milliseconds reportInterval(20);

// The dialogs the work's thread is handed: every call becomes a request that the calling
// thread serves (serve()) while the work's thread waits for it to be served.
class RelayedDialogs : public UserDialogs {
public:
    using Request = std::function<void(UserDialogs &)>;

    bool confirm(const QString &text, const QString &informative) override
    {
        return relay<bool>([&](UserDialogs &d) { return d.confirm(text, informative); });
    }
    bool ask(const QString &text, const QString &informative) override
    {
        return relay<bool>([&](UserDialogs &d) { return d.ask(text, informative); });
    }
    bool askWithDetails(const QString &text, const QString &informative,
                        const QString &details) override
    {
        return relay<bool>(
            [&](UserDialogs &d) { return d.askWithDetails(text, informative, details); });
    }
    void error(const QString &text, const QString &informative) override
    {
        relay([&](UserDialogs &d) { d.error(text, informative); });
    }
    void warning(const QString &text, const QString &informative) override
    {
        relay([&](UserDialogs &d) { d.warning(text, informative); });
    }
    void information(const QString &text, const QString &informative) override
    {
        relay([&](UserDialogs &d) { d.information(text, informative); });
    }
    bool errorOfSeries(const QString &text, const QString &informative,
                       const QString &checkBoxText) override
    {
        return relay<bool>(
            [&](UserDialogs &d) { return d.errorOfSeries(text, informative, checkBoxText); });
    }
    void warningWithDetails(const QString &text, const QString &informative,
                            const QString &details) override
    {
        relay([&](UserDialogs &d) { d.warningWithDetails(text, informative, details); });
    }
    QString chooseTextFile(const FileFilter &filter) override
    {
        return relay<QString>([&](UserDialogs &d) { return d.chooseTextFile(filter); });
    }
    void hint(const QString &text) override
    {
        relay([&](UserDialogs &d) { d.hint(text); });
    }
    // The latest report only: the calling thread passes it on when it next wakes.
    void progress(qsizetype done, qsizetype total) override
    {
        const std::lock_guard lock(m_mutex);
        m_done = done;
        m_total = total;
        m_progressed = true;
        m_changed.notify_all();
    }
    // Read without the mutex, hence the atomic. The value is refreshed only after serve() has
    // passed on a progress report, so work that reports no progress keeps reading false.
    bool stopRequested() const override { return m_stopRequested.load(); }

    // On the calling thread, until the work has ended: serves each request, passes on the
    // progress and keeps the window painted meanwhile.
    void serve(UserDialogs &dialogs)
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            // The predicate is tested before sleeping, so something posted while the lock was
            // released is not missed. With nothing posted, the wait times out after 20 ms and the
            // loop falls through to keepResponsive().
            m_changed.wait_for(lock, reportInterval,
                               [this] { return m_ended || m_request || m_progressed; });
            if (m_progressed) {
                m_progressed = false;
                // Copied under the lock because the work may overwrite both once it is released.
                // If 1, 2 and 3 of 100 arrive during one slow dialog call, only 3 of 100 is passed
                // on.
                const qsizetype done = m_done;
                const qsizetype total = m_total;
                lock.unlock();
                dialogs.progress(done, total);
                m_stopRequested = dialogs.stopRequested();
                lock.lock();
            }
            if (m_request) {
                Request request = std::move(m_request);
                // A moved-from std::function has an unspecified state, and the wait's predicate
                // tests m_request, so it is emptied explicitly.
                m_request = nullptr;
                // The dialog runs unlocked: a box may stay open for long, and keepResponsive()
                // needs the lock free too, so the work can post meanwhile.
                lock.unlock();
                try {
                    request(dialogs);
                } catch (...) {
                    // Told once the work has ended; the work goes on with a default answer.
                    if (!m_failure)
                        m_failure = std::current_exception();
                }
                lock.lock();
                m_served = true;
                m_changed.notify_all();
                continue;
            }
            if (m_ended)
                return;
            lock.unlock();
            dialogs.keepResponsive();
            lock.lock();
        }
    }
    // On the work's thread, as its last step.
    void end()
    {
        const std::lock_guard lock(m_mutex);
        m_ended = true;
        m_changed.notify_all();
    }
    std::exception_ptr failure() const { return m_failure; }

private:
    // The lambda writes into answer on this thread's stack, which is valid because the inner
    // relay() returns only after the request has run. If the dialog throws, answer keeps its
    // default: false for a bool, an empty QString for a file.
    template <typename T, typename Ask> T relay(Ask ask)
    {
        T answer{};
        relay([&](UserDialogs &d) { answer = ask(d); });
        return answer;
    }
    // There is one slot for a request, so only one thread at a time may call this. m_served is
    // cleared under the same lock that posts the request, so an earlier request's true cannot end
    // this wait.
    void relay(const Request &request)
    {
        std::unique_lock lock(m_mutex);
        m_request = request;
        m_served = false;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_served; });
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    Request m_request;
    bool m_served = false;
    bool m_ended = false;
    bool m_progressed = false;
    qsizetype m_done = 0;
    qsizetype m_total = 0;
    std::atomic<bool> m_stopRequested = false;
    std::exception_ptr m_failure;
};

} // namespace

void runOffThread(UserDialogs &dialogs, const std::function<void(UserDialogs &)> &work)
{
    RelayedDialogs relayed;
    std::exception_ptr thrown;
    std::thread worker([&] {
        try {
            work(relayed);
        } catch (...) {
            thrown = std::current_exception();
        }
        // Reached after a throw as well; without it serve() would loop forever.
        relayed.end();
    });
    // Must come before join(): the work may be waiting for a box that only this loop can show.
    relayed.serve(dialogs);
    worker.join();
    // Read after join(), so the worker's write is complete. The work's own exception takes
    // precedence over one thrown by a dialog.
    if (thrown)
        std::rethrow_exception(thrown);
    if (relayed.failure())
        std::rethrow_exception(relayed.failure());
}
