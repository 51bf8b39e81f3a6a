#include "ui/windows/folderfollower.h"

#include <QApplication>

#include <algorithm>

FolderFollower::FolderFollower(QObject *parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &FolderFollower::fire);
}

void FolderFollower::changed()
{
    if (!m_sinceFirst.isValid())
        m_sinceFirst.start();
    const qint64 left = latestMs - m_sinceFirst.elapsed();
    m_timer.start(int(std::clamp<qint64>(left, 0, quietMs)));
}

void FolderFollower::fire()
{
    if (m_holds > 0) {
        m_dueWhileHeld = true;
        return;
    }
    // A box of the window's own (an error of opening a folder) waits for its answer.
    if (QApplication::activeModalWidget()) {
        m_timer.start(quietMs);
        return;
    }
    m_sinceFirst.invalidate();
    emit due();
}

FolderFollower::Hold::Hold(FolderFollower &follower) : m_follower(follower)
{
    ++m_follower.m_holds;
}

FolderFollower::Hold::~Hold()
{
    if (--m_follower.m_holds == 0 && m_follower.m_dueWhileHeld) {
        m_follower.m_dueWhileHeld = false;
        m_follower.m_timer.start(0); // from the event loop, once the command has ended
    }
}
