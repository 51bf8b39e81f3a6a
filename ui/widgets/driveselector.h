#pragma once

#include <QComboBox>

// The mounted volumes to choose a directory from. Volumes not ready and the system's pseudo
// file systems (proc, sysfs...) are left out, as they hold no music; "/" is always there,
// so every directory can be reached. Choosing one emits driveChosen() with its root. The
// list is read again each time it opens, so a volume mounted later shows up.
class DriveSelector : public QComboBox {
    Q_OBJECT

public:
    explicit DriveSelector(QWidget *parent = nullptr);

    // Re-reads the mounted volumes, keeping the shown one where it still exists.
    void refreshDrives();
    // Shows the volume that holds directory, without emitting driveChosen().
    void showDriveOf(const QByteArray &directory);
    // The root of the volume shown, by its path's bytes.
    QByteArray currentRoot() const { return currentData().toByteArray(); }

    void showPopup() override;

signals:
    void driveChosen(const QByteArray &root);
};
