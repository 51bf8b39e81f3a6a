#include "core/base/besidework.h"

#include <QThreadPool>

namespace BesideWork {

void post(std::function<void()> work)
{
    // Never destroyed: its thread waits for work as long as the program runs.
    static QThreadPool *const thread = [] {
        auto *pool = new QThreadPool;
        pool->setMaxThreadCount(1);
        pool->setExpiryTimeout(-1);
        return pool;
    }();
    thread->start(std::move(work));
}

} // namespace BesideWork
