/*
 * Pushes and pops Qt's stack of override cursors in pairs. Pause remembers whether it popped one,
 * so it pushes nothing back where none was set.
 */
#include "ui/widgets/busycursor.h"

#include <QCursor>
#include <QGuiApplication>

BusyCursor::BusyCursor()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyCursor::~BusyCursor()
{
    QGuiApplication::restoreOverrideCursor();
}

BusyCursor::Pause::Pause() : m_paused(QGuiApplication::overrideCursor() != nullptr)
{
    if (m_paused)
        QGuiApplication::restoreOverrideCursor();
}

BusyCursor::Pause::~Pause()
{
    if (m_paused)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}
