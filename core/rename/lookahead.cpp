#include "core/rename/lookahead.h"

#include <system_error>

LookAhead::LookAhead(qsizetype count, Look look, const Clock &clock, Limits limits)
    : m_count(count), m_look(std::move(look)), m_clock(clock), m_limits(limits)
{
    if (m_count <= 0 || m_limits.lead < 2)
        return;
    m_slots.resize(size_t(m_limits.lead));
    try {
        m_thread = std::thread([this] { run(); });
    } catch (const std::system_error &) {
        // No thread to be had: take() looks at each item itself.
    }
}

LookAhead::~LookAhead()
{
    if (!m_thread.joinable())
        return;
    m_stop.store(true);
    {
        const std::lock_guard lock(m_mutex);
        m_threadWake.notify_one();
    }
    m_thread.join();
}

// The waits below pair a flag with a count: the waiting side sets its flag and then reads
// the other side's count, the other side writes its count and then reads the flag (all
// sequentially consistent), so at least one of them sees the other and no wake-up is lost.
void LookAhead::run()
{
    const qsizetype lead = m_limits.lead;
    for (qsizetype i = 0; i < m_count; ++i) {
        const auto hasRoom = [&] { return m_stop.load() || i < m_taken.load() + lead; };
        if (!hasRoom()) {
            std::unique_lock lock(m_mutex);
            m_threadWaits.store(true);
            m_threadWake.wait(lock, hasRoom);
            m_threadWaits.store(false);
        }
        if (m_stop.load())
            return;
        Taken &slot = slotOf(i);
        slot.outcome = m_look(i);
        slot.at = m_clock.now();
        m_looked.store(i + 1);
        if (m_callerWaits.load()) {
            const std::lock_guard lock(m_mutex);
            m_callerWake.notify_one();
        }
    }
}

Outcome<void> LookAhead::take(qsizetype index)
{
    // Out of order the look is taken here, as the ring holds only the items in order.
    if (!m_thread.joinable() || index != m_taken.load() || index >= m_count)
        return m_look(index);

    const auto looked = [&] { return index < m_looked.load(); };
    if (!looked()) {
        std::unique_lock lock(m_mutex);
        m_callerWaits.store(true);
        m_callerWake.wait(lock, looked);
        m_callerWaits.store(false);
    }
    Taken &slot = slotOf(index);
    Outcome<void> outcome = std::move(slot.outcome);
    const bool stale = m_clock.now() - slot.at > m_limits.freshFor;
    m_taken.store(index + 1);
    // The thread rests while the ring is full; it is woken once half the ring is free.
    if (m_threadWaits.load() && m_looked.load() - (index + 1) <= m_limits.lead / 2) {
        const std::lock_guard lock(m_mutex);
        m_threadWake.notify_one();
    }
    return stale ? m_look(index) : outcome;
}
