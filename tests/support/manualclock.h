#pragma once

#include "core/base/clock.h"

#include <atomic>
#include <chrono>
#include <cstdint>

// A steady clock that a test moves by hand; the core's threads may read it meanwhile.
class ManualClock final : public Clock {
public:
    TimePoint now() const override
    {
        return TimePoint(std::chrono::duration_cast<TimePoint::duration>(
            std::chrono::nanoseconds(m_nanoseconds.load())));
    }
    void advance(std::chrono::nanoseconds by) { m_nanoseconds += by.count(); }

private:
    std::atomic<std::int64_t> m_nanoseconds{0};
};
