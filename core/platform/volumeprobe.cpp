#include "core/platform/volumeprobe.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTimer>

#include <cerrno>
#include <mutex>
#include <sys/statvfs.h>
#include <thread>

namespace platform {

namespace {

// udev writes the bytes of a label it cannot put in a file name as "\xHH".
QString decodedLabel(const QString &fileName)
{
    QByteArray bytes = QFile::encodeName(fileName);
    QByteArray decoded;
    decoded.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        bool ok = false;
        if (bytes.at(i) == '\\' && i + 3 < bytes.size() && bytes.at(i + 1) == 'x') {
            const int code = bytes.mid(i + 2, 2).toInt(&ok, 16);
            if (ok) {
                decoded.append(char(code));
                i += 3;
                continue;
            }
        }
        decoded.append(bytes.at(i));
    }
    return QString::fromUtf8(decoded);
}

QString labelOf(const QByteArray &device)
{
    if (!device.startsWith("/dev/"))
        return QString();
    const QString devicePath = QFileInfo(QFile::decodeName(device)).canonicalFilePath();
    if (devicePath.isEmpty())
        return QString();
    QDirIterator labels(QStringLiteral("/dev/disk/by-label"), QDir::System | QDir::Files);
    while (labels.hasNext()) {
        const QFileInfo link(labels.next());
        if (link.isSymLink() && link.canonicalFilePath() == devicePath)
            return decodedLabel(link.fileName());
    }
    return QString();
}

} // namespace

VolumeAnswer queryVolume(const QByteArray &mountPoint, const QByteArray &device)
{
    struct statvfs info {};
    int result = 0;
    do {
        result = ::statvfs(mountPoint.constData(), &info);
    } while (result != 0 && errno == EINTR);
    if (result != 0)
        return {};
    return {true, qint64(info.f_blocks) * qint64(info.f_frsize), labelOf(device)};
}

// What a question's thread and the probe share: the thread hands its answer over only
// while the probe is there, and the probe's going waits for a hand-over under way.
struct VolumeProbe::Channel {
    std::mutex mutex;
    VolumeProbe *probe = nullptr;
};

VolumeProbe::VolumeProbe(Changed changed, VolumeQuery query, std::chrono::milliseconds deadline,
                         QObject *parent)
    : QObject(parent), m_changed(std::move(changed)), m_query(std::move(query)),
      m_deadline(deadline), m_channel(std::make_shared<Channel>())
{
    m_channel->probe = this;
}

VolumeProbe::~VolumeProbe()
{
    const std::lock_guard lock(m_channel->mutex);
    m_channel->probe = nullptr;
}

void VolumeProbe::ask(const QByteArray &mountPoint, const QByteArray &device)
{
    Volume &volume = m_volumes[mountPoint];
    if (volume.asking)
        return;
    volume.asking = true;
    if (volume.state == State::Unasked)
        volume.state = State::Waiting;
    const quint64 question = ++m_lastQuestion;
    m_questions.insert(mountPoint, question);
    QTimer::singleShot(m_deadline, this,
                       [this, mountPoint, question] { giveUp(mountPoint, question); });
    // A thread of its own, let go: a volume that hangs may keep it to the program's end,
    // and nothing may wait for it, not even the program's exit.
    std::thread([channel = m_channel, query = m_query, mountPoint, device] {
        const VolumeAnswer answer = query(mountPoint, device);
        const std::lock_guard lock(channel->mutex);
        if (VolumeProbe *probe = channel->probe)
            QMetaObject::invokeMethod(
                probe, [probe, mountPoint, answer] { probe->take(mountPoint, answer); },
                Qt::QueuedConnection);
    }).detach();
}

VolumeProbe::State VolumeProbe::state(const QByteArray &mountPoint) const
{
    return m_volumes.value(mountPoint).state;
}

VolumeAnswer VolumeProbe::answer(const QByteArray &mountPoint) const
{
    return m_volumes.value(mountPoint).answer;
}

void VolumeProbe::take(const QByteArray &mountPoint, const VolumeAnswer &answer)
{
    Volume &volume = m_volumes[mountPoint];
    volume.asking = false;
    volume.answer = answer;
    volume.state = answer.answered ? State::Ready : State::NotReady;
    m_questions.remove(mountPoint);
    if (m_changed)
        m_changed(mountPoint);
}

void VolumeProbe::giveUp(const QByteArray &mountPoint, quint64 question)
{
    if (m_questions.value(mountPoint) != question)
        return; // answered in time
    Volume &volume = m_volumes[mountPoint];
    volume.state = State::NoAnswer;
    if (m_changed)
        m_changed(mountPoint);
}

} // namespace platform
