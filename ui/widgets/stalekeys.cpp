#include "ui/widgets/stalekeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSet>
#include <QWidget>

namespace {

bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}

// Takes every key and click it is handed, for as long as it is installed.
class Swallow : public QObject {
protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (!isUserInput(event->type()))
            return false;
        // A key's shortcut is tried first; taken here, it does not fire.
        event->accept();
        return true;
    }
};

// The keys whose press a window took, by the key they are (its scan code where the system
// gives one: Shift turns "1" into "!", the key stays the same).
class HeldKeys : public QObject {
public:
    explicit HeldKeys(QWidget *window) : QObject(window), m_window(window)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        // A key let go while another window had the keys is not seen here.
        if (watched == m_window && type == QEvent::WindowDeactivate)
            m_pressed.clear();
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease &&
            type != QEvent::ShortcutOverride)
            return false;
        const auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget || widget->window() != m_window)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        const quint32 id = key->nativeScanCode() ? key->nativeScanCode() : quint32(key->key());
        if (key->isAutoRepeat() || type == QEvent::KeyRelease) {
            if (m_pressed.contains(id)) {
                if (type == QEvent::KeyRelease && !key->isAutoRepeat())
                    m_pressed.remove(id);
                return false;
            }
            event->accept();
            return true;
        }
        m_pressed.insert(id);
        return false;
    }

private:
    QWidget *m_window;
    QSet<quint32> m_pressed;
};

} // namespace

namespace StaleKeys {

void dropQueued()
{
    Swallow swallow;
    qApp->installEventFilter(&swallow);
    QCoreApplication::processEvents();
    qApp->removeEventFilter(&swallow);
}

void ignoreHeldKeys(QWidget *window)
{
    new HeldKeys(window);
}

} // namespace StaleKeys
