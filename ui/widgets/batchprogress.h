#pragma once

#include <QElapsedTimer>
#include <QPointer>

class QProgressDialog;
class QWidget;

// The progress of a long command: a modal progress bar with a stop button that appears only
// once the command has run for half a second, so short commands never flash a window.
// The stop button asks the command to end after the current item.
// Reports come once per item; the bar is redrawn at most every 50 ms, because each redraw
// of a modal progress dialog runs the event loop.
class BatchProgress {
public:
    explicit BatchProgress(QWidget *owner) : m_owner(owner) {}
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
    QElapsedTimer m_started;
    QElapsedTimer m_lastDrawn;
    QPointer<QProgressDialog> m_dialog;
    bool m_stopRequested = false;
    bool m_stoppable = false;
};
