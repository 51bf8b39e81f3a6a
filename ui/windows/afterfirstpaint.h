#pragma once

#include <QObject>

#include <functional>

class QWidget;

// Runs work once a window's first paint is over, on the window's thread: what the start-up
// does not need for the window to show waits until it shows, so that it is on the screen
// the sooner. A window that goes before it is painted takes the work with it.
class AfterFirstPaint : public QObject {
public:
    static void run(QWidget *window, std::function<void()> work);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    AfterFirstPaint(QWidget *window, std::function<void()> work);

    std::function<void()> m_work;
};
