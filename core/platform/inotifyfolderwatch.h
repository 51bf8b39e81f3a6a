#pragma once

#include "core/platform/folderwatch.h"

#include <QHash>

#include <memory>

class QSocketNotifier;
struct inotify_event;

namespace platform {

// The folder watch through Linux's inotify, on the folder's bytes (Qt's own watcher takes
// a path as text and cannot watch a folder whose name is not UTF-8). Its descriptor is
// read through a QSocketNotifier on the thread's event loop, and at once where the caller
// asks whether anything changed. Each folder gets a watch of its own, and what was queued
// for the folder before is dropped, so nothing of it can be taken for the new one's; the
// folders below it are watches on the same descriptor.
class InotifyFolderWatch : public FolderWatch {
public:
    InotifyFolderWatch();
    ~InotifyFolderWatch() override;
    InotifyFolderWatch(const InotifyFolderWatch &) = delete;
    InotifyFolderWatch &operator=(const InotifyFolderWatch &) = delete;

    Outcome<void> watch(const QByteArray &path) override;
    qsizetype watchBelow(const QList<QByteArray> &paths) override;
    void stop() override;
    void setListener(Listener listener) override { m_listener = std::move(listener); }
    bool hasChanges() override;
    FolderChanges takeChanges() override;
    void forget() override;
    void pause() override;
    void resume() override;

    // The most changes kept for the taking; beyond them the changes count as overflowed,
    // as the system's own queue does (16,384 events by default), so that a folder that
    // changes all the time while nobody takes its changes holds no more than a few MB.
    static constexpr qsizetype maxKeptChanges = 65536;

private:
    enum class Reading { Keep, Drop };
    // Reads all the system has queued; true where a change was kept.
    bool readQueue(Reading reading);
    void take(const ::inotify_event &event);
    void keep(FolderChange change);
    void overflow();

    int m_descriptor = -1;
    int m_watch = -1; // the folder watched
    QByteArray m_path;
    // The folders below it that are watched too, by their watches: their paths below it.
    QHash<int, QByteArray> m_below;
    std::unique_ptr<QSocketNotifier> m_notifier;
    Listener m_listener;
    FolderChanges m_changes;
    // A move out of a name, by the cookie that ties it to the move into the new name, which
    // the system queues right after it (also in another of the folders watched): the
    // change's place in m_changes.
    QHash<quint32, qsizetype> m_movedFrom;
    bool m_paused = false;
};

} // namespace platform
