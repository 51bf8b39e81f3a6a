/*
 * Builds the rows of the combo box from two sources: the mount table, read by refreshDrives() into
 * m_mounts, and the answers a background probe gives for those mounts. showVolumes() joins the two
 * into rows and runs again from the probe's callback, so a row can change after the list is first
 * shown. An item's data holds its root as path bytes, and choosing, comparing and restoring go by
 * that data; the text is for display.
 */
#include "ui/widgets/driveselector.h"

#include "core/listing/folderpath.h"

#include <QEvent>
#include <QStandardItemModel>

namespace {

// The added slash ends the match at a whole path component: "/mnt/a" holds "/mnt/a/x" but not
// "/mnt/ab". "/" needs its own case, as adding a slash to it would look for "//".
bool holds(const QByteArray &root, const QByteArray &directory)
{
    return directory == root || root == "/" || directory.startsWith(root + '/');
}

// One line of the list.
struct Row {
    QString text;
    QByteArray root; // the mount point's bytes
    bool choosable = true;
};

} // namespace

DriveSelector::DriveSelector(QWidget *parent) : DriveSelector({}, {}, {}, parent) {}

DriveSelector::DriveSelector(MountTable mounts, platform::VolumeQuery query,
                             std::chrono::milliseconds deadline, QWidget *parent)
    : QComboBox(parent)
{
    setEditable(false);
    // activated comes from the user's choice and not from setCurrentIndex(), so showing a drive
    // from code does not emit driveChosen().
    connect(this, &QComboBox::activated, this,
            [this](int index) { emit driveChosen(itemData(index).toByteArray()); });
    useVolumes(std::move(mounts), std::move(query), deadline);
}

void DriveSelector::useVolumes(MountTable mounts, platform::VolumeQuery query,
                               std::chrono::milliseconds deadline)
{
    m_mountTable = std::move(mounts);
    m_probe.reset();
    if (m_mountTable && query)
        m_probe = std::make_unique<platform::VolumeProbe>(
            [this](const QByteArray &) { showVolumes(); }, std::move(query), deadline);
    refreshDrives();
}

void DriveSelector::refreshDrives()
{
    // Emptied before the probe is looked at: showVolumes() uses m_probe for every entry of
    // m_mounts, so without a probe there must be no entries.
    m_mounts.clear();
    if (!m_probe) {
        showVolumes();
        return;
    }
    for (const platform::MountEntry &mount : m_mountTable()) {
        if (mount.mountPoint == "/" || !platform::mayHoldUserFiles(mount))
            continue;
        // A mount over another at the same place hides it: the later one is what is there.
        m_mounts.removeIf([&](const platform::MountEntry &earlier) {
            return earlier.mountPoint == mount.mountPoint;
        });
        m_mounts.append(mount);
    }
    // Asked after the whole table is read, so a mount hidden by a later one has already been taken
    // out.
    for (const platform::MountEntry &mount : std::as_const(m_mounts))
        m_probe->ask(mount.mountPoint, mount.device);
    showVolumes();
}

void DriveSelector::showVolumes()
{
    using State = platform::VolumeProbe::State;
    // "/" is row 0 in every list built here; the fallback below and the search in showDriveOf()
    // count on that.
    QList<Row> rows{{QStringLiteral("/"), QByteArray("/")}};
    for (const platform::MountEntry &mount : std::as_const(m_mounts)) {
        const QByteArray &root = mount.mountPoint;
        const QString shownRoot = shownFolderPath(root);
        const platform::VolumeAnswer answer = m_probe->answer(mount.mountPoint);
        switch (m_probe->state(mount.mountPoint)) {
        case State::Unasked:
        case State::Waiting:
            rows.append({shownRoot, root, false});
            break;
        case State::Ready:
            // A volume of no size is one of the system's own.
            if (answer.bytesTotal > 0)
                rows.append({answer.label.isEmpty() ? shownRoot
                                                    : shownRoot + QStringLiteral("  [") +
                                                          answer.label + QLatin1Char(']'),
                             root});
            break;
        case State::NotReady:
            break;
        case State::NoAnswer:
            rows.append({shownRoot + QStringLiteral("  ") + tr("— не отвечает"), root, false});
            break;
        }
    }

    // Read before clear() below, which loses the current item.
    const QByteArray shown = currentRoot();
    const QSignalBlocker blocker(this);
    // Rows change in place where the roots stay, so an open list does not jump.
    bool sameRoots = rows.size() == count();
    // Compares roots alone. When a label arrives, "/mnt/a" becomes "/mnt/a  [Music]" with the root
    // unchanged, so the loop further down rewrites that text and no row is removed.
    for (qsizetype i = 0; sameRoots && i < rows.size(); ++i)
        sameRoots = itemData(int(i)).toByteArray() == rows.at(i).root;
    if (!sameRoots) {
        clear();
        for (const Row &row : std::as_const(rows))
            addItem(row.text, row.root);
    }
    // A combo box has a standard item model unless given another; its items are needed here
    // because enabling is set per item.
    auto *items = qobject_cast<QStandardItemModel *>(model());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QStandardItem *item = items->item(int(i));
        item->setText(rows.at(i).text);
        item->setEnabled(rows.at(i).choosable);
    }
    // A rebuilt list has lost the user's place, so it is found again by root; if that volume is
    // gone, "/" is shown.
    if (!sameRoots) {
        const int index = findData(shown);
        setCurrentIndex(index >= 0 ? index : 0);
    }
}

void DriveSelector::changeEvent(QEvent *event)
{
    // The translated text is stored in the items, so it has to be written again for the new
    // language.
    if (event->type() == QEvent::LanguageChange)
        showVolumes();
    QComboBox::changeEvent(event);
}

void DriveSelector::showDriveOf(const QByteArray &directory)
{
    // The volume with the longest root that holds the directory.
    int best = 0;
    // Row 0 is the starting best. With the roots "/", "/mnt" and "/mnt/usb", the directory
    // "/mnt/usb/a" moves best from 0 to 1 to 2, while "/home" leaves it at 0.
    for (int i = 1; i < count(); ++i) {
        const QByteArray root = itemData(i).toByteArray();
        if (holds(root, directory) && root.size() > itemData(best).toByteArray().size())
            best = i;
    }
    const QSignalBlocker blocker(this);
    setCurrentIndex(best);
}

void DriveSelector::showPopup()
{
    // Before the base class opens the list, so that it opens with the rows of the present mount
    // table.
    refreshDrives();
    QComboBox::showPopup();
}
