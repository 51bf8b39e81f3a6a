// Linked into a program's own entry to time its start: as soon as the application exists, it
// watches for the first paint of any widget, and once the event that painted it is over
// (the window's contents drawn and handed to the screen) it prints the time of the
// monotonic clock, "first_paint_ns N", and ends the process. The start-up benchmark runs
// the program and a hello world built the same way with it, and reads the line.
#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

class FirstPaint : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType() && !m_seen) {
            m_seen = true;
            QMetaObject::invokeMethod(
                qApp,
                [] {
                    timespec now{};
                    ::clock_gettime(CLOCK_MONOTONIC, &now);
                    std::printf("first_paint_ns %lld\n",
                                static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
                    std::fflush(stdout);
                    std::_Exit(0);
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool m_seen = false;
};

void watchForTheFirstPaint()
{
    qApp->installEventFilter(new FirstPaint);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watchForTheFirstPaint)
