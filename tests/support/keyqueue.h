#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

// Keys as the system sends them in the cases the tests of stale keys need.
namespace KeyQueue {

// A press and a release of key that wait in the queue for widget, as a key pressed while the
// program was busy does.
inline void post(QWidget *widget, Qt::Key key, const QString &text = {})
{
    QCoreApplication::postEvent(widget, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
    QCoreApplication::postEvent(widget,
                                new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
}

// What a key held down sends once it repeats: a press, tried as a shortcut first, and a
// release, both marked as repeats.
inline void repeat(QWidget *widget, Qt::Key key, const QString &text = {})
{
    if (!qt_sendShortcutOverrideEvent(widget, 0, key, Qt::NoModifier, text, true)) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text, true);
        QApplication::sendEvent(widget, &press);
    }
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text, true);
    QApplication::sendEvent(widget, &release);
}

} // namespace KeyQueue
