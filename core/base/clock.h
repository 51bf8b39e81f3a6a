#pragma once

#include <chrono>

// The time the program goes by, handed in by the program's start-up so that what depends
// on it (how long a command has run before its progress shows) can be tested with a clock
// that a test moves by hand.
class Clock {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    virtual ~Clock() = default;
    // A steady time: it never goes back and does not follow changes of the wall clock.
    virtual TimePoint now() const = 0;
    // The wall clock's time, for what is shown and kept as a date (when a batch ran).
    virtual std::chrono::system_clock::time_point wallNow() const
    {
        return std::chrono::system_clock::now();
    }
};

// The system's steady clock.
class SteadyClock final : public Clock {
public:
    TimePoint now() const override { return std::chrono::steady_clock::now(); }
};
