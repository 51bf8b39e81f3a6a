#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <vector>

// Milliseconds of one timed call, on the monotonic clock.
template <typename F> double timeMs(F &&f)
{
    QElapsedTimer timer;
    timer.start();
    f();
    return double(timer.nsecsElapsed()) / 1e6;
}

// A step's time includes the events it leaves behind (layout, counters, repaints), as
// the user waits for them too. Item views lay out on a zero timer, which only the next
// round of the event loop runs, hence two rounds.
template <typename F> double timeStep(F &&f)
{
    return timeMs([&] {
        f();
        for (int round = 0; round < 2; ++round) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    });
}

inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}
