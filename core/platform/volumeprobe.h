#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

// Asks mounted volumes what only the volume itself can tell (statfs: whether it answers,
// its size) without ever waiting for one: each question goes to a thread of its own, and
// a volume that has not answered by the deadline counts as one that does not answer. A
// hung FUSE or network file system can keep its thread for as long as it hangs; the
// program goes on. One question per volume is out at a time, so a volume that hangs costs
// one thread however often it is asked again.
namespace platform {

// What a volume answered.
struct VolumeAnswer {
    bool answered = false; // statfs succeeded
    qint64 bytesTotal = 0; // its size; 0 for the system's pseudo file systems
    QString label;         // the file system's label where the system names one
};

// Asks one volume, mounted at mountPoint from device; may block for as long as it hangs.
using VolumeQuery =
    std::function<VolumeAnswer(const QByteArray &mountPoint, const QByteArray &device)>;
// statfs, and the label from /dev/disk/by-label.
VolumeAnswer queryVolume(const QByteArray &mountPoint, const QByteArray &device);

class VolumeProbe : public QObject {
public:
    enum class State {
        Unasked,
        Waiting,  // asked, not answered yet, before the deadline
        Ready,    // answered: statfs succeeded
        NotReady, // answered: statfs failed
        NoAnswer, // asked and not answered by the deadline; it may answer later
    };
    // Called on the thread the probe belongs to whenever a volume's state changes.
    using Changed = std::function<void(const QByteArray &mountPoint)>;

    static constexpr std::chrono::milliseconds defaultDeadline{500};

    explicit VolumeProbe(Changed changed, VolumeQuery query = queryVolume,
                         std::chrono::milliseconds deadline = defaultDeadline,
                         QObject *parent = nullptr);
    ~VolumeProbe() override;

    // Asks the volume again, unless a question to it is still out. What it answered last
    // stays its state until the new answer or the deadline.
    void ask(const QByteArray &mountPoint, const QByteArray &device);
    State state(const QByteArray &mountPoint) const;
    // The last answer; empty until one came.
    VolumeAnswer answer(const QByteArray &mountPoint) const;

private:
    struct Volume {
        State state = State::Unasked;
        VolumeAnswer answer;
        bool asking = false;
    };
    struct Channel;

    void take(const QByteArray &mountPoint, const VolumeAnswer &answer);
    void giveUp(const QByteArray &mountPoint, quint64 question);

    Changed m_changed;
    VolumeQuery m_query;
    std::chrono::milliseconds m_deadline;
    QHash<QByteArray, Volume> m_volumes;
    QHash<QByteArray, quint64> m_questions; // the number of the question out, per volume
    quint64 m_lastQuestion = 0;
    std::shared_ptr<Channel> m_channel;
};

} // namespace platform
