#include "core/names/lineblocks.h"

#include "core/tags/parallelreader.h"

#include <algorithm>
#include <thread>

namespace {

// Large enough that a block's work outweighs handing it out, small enough that the
// threads end at about the same time when some lines cost more than others.
constexpr qsizetype linesPerBlock = 2048;
// The edits use the processor only. Measured with the names tools at 100,000 lines on 15
// cores: one thread 57-88 ms, four 21-41, eight 11-23, fifteen 14-29 (no better than eight).
constexpr int mostThreads = 8;

} // namespace

void forEachLineBlock(qsizetype first, qsizetype end,
                      const std::function<void(qsizetype from, qsizetype to)> &work)
{
    if (end <= first)
        return;
    const qsizetype blocks = (end - first + linesPerBlock - 1) / linesPerBlock;
    const int threads = std::clamp(int(std::thread::hardware_concurrency()), 1, mostThreads);
    if (blocks == 1 || threads == 1) {
        work(first, end);
        return;
    }
    runInParallel(
        blocks,
        [&](qsizetype block) {
            const qsizetype from = first + block * linesPerBlock;
            work(from, std::min(end, from + linesPerBlock));
        },
        [](qsizetype, qsizetype) {}, ReaderThreads(threads));
}
