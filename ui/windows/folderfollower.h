#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

// When the listing of the main window is to be read again after the watch saw its folder
// change. A burst of changes (another program renaming a whole album) is one re-read: it
// comes once the changes have paused for a moment, and at the latest a little after the
// first, so that the list follows within a second also while a long burst goes on. It
// never comes while a command runs or a modal window is up, but right after.
class FolderFollower : public QObject {
    Q_OBJECT

public:
    explicit FolderFollower(QObject *parent = nullptr);

    // The watch saw a change.
    void changed();

    // Keeps the re-read back while it lives: a command runs. One that came due meanwhile
    // comes when the last hold goes.
    class Hold {
    public:
        explicit Hold(FolderFollower &follower);
        ~Hold();
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;

    private:
        FolderFollower &m_follower;
    };

    // How long the changes must pause, and how long after the first one the re-read comes
    // at the latest.
    static constexpr int quietMs = 100;
    static constexpr int latestMs = 400;

signals:
    // The folder is to be read again.
    void due();

private:
    void fire();

    QTimer m_timer;
    QElapsedTimer m_sinceFirst;
    int m_holds = 0;
    bool m_dueWhileHeld = false;
};
