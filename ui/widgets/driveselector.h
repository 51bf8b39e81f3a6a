#pragma once

#include "core/platform/mounttable.h"
#include "core/platform/volumeprobe.h"

#include <QComboBox>

#include <memory>

// The mounted volumes to choose a directory from, from the system's mount table. The
// system's pseudo file systems (proc, sysfs...) and volumes that are not ready or hold
// nothing are left out, as they hold no music; "/" is always there, so every directory can
// be reached. Choosing one emits driveChosen() with its root. The list is read again each
// time it opens, so a volume mounted later shows up.
//
// Nothing here waits for a volume: whether one is ready is asked in the background
// (platform::VolumeProbe). A volume is shown once it is listed and can be chosen once it
// has answered; one that has not answered by the deadline is shown as not answering and
// cannot be chosen, until it answers.
class DriveSelector : public QComboBox {
    Q_OBJECT

public:
    // Offers "/" alone until it is given the volumes (useVolumes): the layout builds it
    // before the window has the program's services.
    explicit DriveSelector(QWidget *parent = nullptr);
    // The mount table and the question put to each volume, as the program's start-up reads
    // and asks them; a test gives its own, and a deadline.
    using MountTable = std::function<QList<platform::MountEntry>()>;
    DriveSelector(MountTable mounts, platform::VolumeQuery query,
                  std::chrono::milliseconds deadline, QWidget *parent = nullptr);
    // Lists the volumes of mounts from now on, each asked through query; none for either
    // offers "/" alone.
    void useVolumes(MountTable mounts, platform::VolumeQuery query,
                    std::chrono::milliseconds deadline = platform::VolumeProbe::defaultDeadline);

    // Re-reads the mounted volumes, keeping the shown one where it still exists.
    void refreshDrives();
    // Shows the volume that holds directory, without emitting driveChosen().
    void showDriveOf(const QByteArray &directory);
    // The root of the volume shown, by its path's bytes.
    QByteArray currentRoot() const { return currentData().toByteArray(); }

    void showPopup() override;

signals:
    void driveChosen(const QByteArray &root);

protected:
    // A volume that does not answer says so in the language chosen.
    void changeEvent(QEvent *event) override;

private:
    // The volumes as the last table listed them and as they answered since.
    void showVolumes();

    MountTable m_mountTable;
    std::unique_ptr<platform::VolumeProbe> m_probe;
    QList<platform::MountEntry> m_mounts;
};
