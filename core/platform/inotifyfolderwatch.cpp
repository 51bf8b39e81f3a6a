#include "core/platform/inotifyfolderwatch.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <sys/inotify.h>
#include <unistd.h>

namespace platform {

namespace {

// What is asked of the system: every entry made, removed or moved, and the folder itself
// moved or removed. Changes within the files (their tags) leave the listing as it is.
constexpr quint32 watchedEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                  IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

} // namespace

InotifyFolderWatch::InotifyFolderWatch() = default;

InotifyFolderWatch::~InotifyFolderWatch()
{
    m_notifier.reset();
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

// One descriptor for the watch's whole life, each folder a watch of its own on it: closing
// an inotify descriptor waits for the kernel's grace period (7-8 ms measured here), which
// every opening of a folder would pay, while removing a watch costs microseconds.
Outcome<void> InotifyFolderWatch::watch(const QByteArray &path)
{
    stop();
    if (m_descriptor < 0) {
        m_descriptor = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_descriptor < 0)
            return Failure::fromErrno(errno);
        m_notifier = std::make_unique<QSocketNotifier>(m_descriptor, QSocketNotifier::Read);
        m_notifier->setEnabled(!m_paused);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [this] {
            if (readQueue(Reading::Keep) && !m_paused && m_listener)
                m_listener();
        });
    }
    const int watch = ::inotify_add_watch(m_descriptor, path.constData(), watchedEvents);
    if (watch < 0)
        return Failure::fromErrno(errno);
    m_watch = watch;
    m_path = path;
    return {};
}

// A folder watched before keeps its watch (the system gives the same one again), under the
// path it has now; those no longer listed are let go.
qsizetype InotifyFolderWatch::watchBelow(const QList<QByteArray> &paths)
{
    if (m_watch < 0)
        return 0;
    QHash<int, QByteArray> before = std::exchange(m_below, {});
    for (const QByteArray &below : paths) {
        if (m_below.size() == maxFoldersBelow)
            break;
        const QByteArray path = m_path.endsWith('/') ? m_path + below : m_path + '/' + below;
        const int watch = ::inotify_add_watch(m_descriptor, path.constData(), watchedEvents);
        // The same folder twice is one watch; the folder itself is never below itself.
        if (watch < 0 || watch == m_watch || m_below.contains(watch))
            continue;
        m_below.insert(watch, below);
        before.remove(watch);
    }
    for (auto gone = before.cbegin(); gone != before.cend(); ++gone)
        ::inotify_rm_watch(m_descriptor, gone.key());
    return m_below.size();
}

// What was queued for the folder before is read and dropped; the events of its removed
// watches that come after carry their numbers and are passed over.
void InotifyFolderWatch::stop()
{
    if (m_watch >= 0)
        ::inotify_rm_watch(m_descriptor, m_watch);
    for (auto below = m_below.cbegin(); below != m_below.cend(); ++below)
        ::inotify_rm_watch(m_descriptor, below.key());
    readQueue(Reading::Drop);
    m_watch = -1;
    m_below.clear();
    m_path.clear();
    m_changes = {};
    m_movedFrom.clear();
}

bool InotifyFolderWatch::hasChanges()
{
    readQueue(Reading::Keep);
    return !m_changes.isEmpty();
}

FolderChanges InotifyFolderWatch::takeChanges()
{
    readQueue(Reading::Keep);
    m_movedFrom.clear(); // a move out whose move in never came stays a move out
    return std::exchange(m_changes, {});
}

void InotifyFolderWatch::forget()
{
    readQueue(Reading::Drop);
    m_changes = {};
    m_movedFrom.clear();
}

// The event loop does not read the descriptor while paused: a batch of 100,000 renames
// would otherwise be read and kept change by change beside its own work. The system keeps
// what it can, and asking (hasChanges, forget) reads it.
void InotifyFolderWatch::pause()
{
    readQueue(Reading::Keep);
    m_paused = true;
    if (m_notifier)
        m_notifier->setEnabled(false);
}

void InotifyFolderWatch::resume()
{
    readQueue(Reading::Keep);
    m_paused = false;
    if (m_notifier)
        m_notifier->setEnabled(true);
    if (!m_changes.isEmpty() && m_listener)
        m_listener();
}

bool InotifyFolderWatch::readQueue(Reading reading)
{
    if (m_descriptor < 0)
        return false;
    if (m_watch < 0)
        reading = Reading::Drop; // nothing is watched: whatever comes is of a folder before
    const qsizetype keptBefore = m_changes.changes.size();
    const bool overflowedBefore = m_changes.overflowed;
    // Room for many events at once; a read never splits one.
    alignas(inotify_event) char buffer[64 * 1024];
    for (;;) {
        const ssize_t length = ::read(m_descriptor, buffer, sizeof buffer);
        if (length < 0 && errno == EINTR)
            continue;
        if (length <= 0)
            break; // EAGAIN: nothing more is queued
        if (reading == Reading::Drop)
            continue;
        for (ssize_t at = 0; at < length;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
            take(*event);
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
    return m_changes.changes.size() != keptBefore || m_changes.overflowed != overflowedBefore;
}

void InotifyFolderWatch::take(const inotify_event &event)
{
    if (event.mask & IN_Q_OVERFLOW) {
        overflow();
        return;
    }
    const bool top = event.wd == m_watch;
    const auto below = top ? m_below.constEnd() : m_below.constFind(event.wd);
    if (!top && below == m_below.constEnd())
        return;
    if (event.mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT)) {
        // The folder's path may name another folder now, or none. A folder below that goes
        // is told by the folder it was in; its watch is gone with it.
        if (top)
            overflow();
        else if (event.mask & IN_IGNORED)
            m_below.erase(below);
        return;
    }
    FolderChange change;
    change.name = QByteArray(event.name, qsizetype(::strnlen(event.name, event.len)));
    change.directory = (event.mask & IN_ISDIR) != 0;
    change.whilePaused = m_paused;
    if (!top)
        change.folder = below.value();
    if (event.mask & IN_MOVED_TO) {
        const auto from = m_movedFrom.constFind(event.cookie);
        if (from != m_movedFrom.constEnd()) {
            FolderChange &moved = m_changes.changes[from.value()];
            moved.kind = FolderChange::Kind::Renamed;
            moved.oldName = std::exchange(moved.name, std::move(change.name));
            moved.oldFolder = std::exchange(moved.folder, std::move(change.folder));
            m_movedFrom.erase(from);
            return;
        }
        change.kind = FolderChange::Kind::Appeared;
    } else if (event.mask & IN_CREATE) {
        change.kind = FolderChange::Kind::Appeared;
    } else if (event.mask & (IN_DELETE | IN_MOVED_FROM)) {
        change.kind = FolderChange::Kind::Left;
        if ((event.mask & IN_MOVED_FROM) && !m_changes.overflowed)
            m_movedFrom.insert(event.cookie, m_changes.changes.size());
    } else {
        return;
    }
    keep(std::move(change));
}

void InotifyFolderWatch::keep(FolderChange change)
{
    if (m_changes.overflowed)
        return; // an incomplete list would tell less than the folder read again
    if (m_changes.changes.size() >= maxKeptChanges) {
        overflow();
        return;
    }
    m_changes.changes.append(std::move(change));
}

void InotifyFolderWatch::overflow()
{
    m_changes.overflowed = true;
    m_changes.changes.clear();
    m_changes.changes.squeeze();
    m_movedFrom.clear();
}

} // namespace platform
