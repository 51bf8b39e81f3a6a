#pragma once

#include <QCoreApplication>
#include <QPointer>

#include <functional>
#include <optional>

class QProgressDialog;
class QWidget;

// The progress of a long command: a modal progress bar with a stop button that appears only
// once the command has run for half a second, so short commands never flash a window.
// The stop button asks the command to end after the current item; Esc does too. Keys
// pressed before the window appeared, and the repeats of a key held since, do not.
// Reports come once per item; the bar is redrawn at most every 50 ms, because each redraw
// of a modal progress dialog runs the event loop.
// Milliseconds on a clock that never goes back; only the differences between two readings
// count. The program hands in the system's steady clock, a test one it sets by hand.
using ElapsedClock = std::function<qint64()>;

class BatchProgress {
    Q_DECLARE_TR_FUNCTIONS(BatchProgress)

public:
    BatchProgress(QWidget *owner, ElapsedClock clock) : m_owner(owner), m_clock(std::move(clock)) {}
    ~BatchProgress();
    BatchProgress(const BatchProgress &) = delete;
    BatchProgress &operator=(const BatchProgress &) = delete;

    void report(qsizetype done, qsizetype total);
    // Ends the display; called when a command ends, also when it stopped early.
    void finish();
    // Whether the user pressed the stop button since the command's first report.
    bool stopRequested() const { return m_stopRequested; }
    // Whether the running command can end early: only then does the window offer the stop
    // button, so that no command shows a button it would not heed.
    void setStoppable(bool stoppable) { m_stoppable = stoppable; }

private:
    QWidget *m_owner;
    ElapsedClock m_clock;
    // When the command's first report came and when the bar was last drawn; empty when
    // no command runs or the bar has not been drawn.
    std::optional<qint64> m_started;
    std::optional<qint64> m_lastDrawn;
    QPointer<QProgressDialog> m_dialog;
    bool m_stopRequested = false;
    bool m_stoppable = false;
};
