#pragma once

#include <QTemporaryDir>

// Keeps a suite away from the user's own settings and state: QStandardPaths in test mode,
// with HOME and the XDG folders in a fresh temporary directory. Create one before the first
// command runs and keep it for the suite's life.
class IsolatedState {
public:
    IsolatedState();
    QString home() const { return m_home.path(); }

private:
    QTemporaryDir m_home;
};
