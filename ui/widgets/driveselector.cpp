#include "ui/widgets/driveselector.h"

#include <QFile>
#include <QSet>
#include <QStorageInfo>

namespace {

// File systems that hold no user files; Qt leaves some of them in its volume list.
bool isPseudoFileSystem(const QByteArray &type)
{
    static const QSet<QByteArray> pseudo{
        "autofs", "binfmt_misc", "bpf",        "cgroup",     "cgroup2",   "configfs", "debugfs",
        "devpts", "devtmpfs",    "efivarfs",   "fusectl",    "hugetlbfs", "mqueue",   "nsfs",
        "proc",   "pstore",      "rpc_pipefs", "securityfs", "selinuxfs", "sysfs",    "tracefs"};
    return pseudo.contains(type);
}

bool holds(const QByteArray &root, const QByteArray &directory)
{
    return directory == root || root == "/" || directory.startsWith(root + '/');
}

} // namespace

DriveSelector::DriveSelector(QWidget *parent) : QComboBox(parent)
{
    setEditable(false);
    refreshDrives();
    connect(this, &QComboBox::activated, this,
            [this](int index) { emit driveChosen(itemData(index).toByteArray()); });
}

void DriveSelector::refreshDrives()
{
    const QByteArray shown = currentRoot();
    const QSignalBlocker blocker(this);
    clear();
    addItem(QStringLiteral("/"), QByteArray("/"));
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        const QString root = volume.rootPath();
        if (!volume.isValid() || !volume.isReady() || root == QLatin1String("/") ||
            isPseudoFileSystem(volume.fileSystemType()))
            continue;
        const QString name = volume.name();
        addItem(name.isEmpty() ? root : root + QStringLiteral("  [") + name + QLatin1Char(']'),
                QFile::encodeName(root));
    }
    const int index = findData(shown);
    setCurrentIndex(index >= 0 ? index : 0);
}

void DriveSelector::showDriveOf(const QByteArray &directory)
{
    // The volume with the longest root that holds the directory.
    int best = 0;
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
    refreshDrives();
    QComboBox::showPopup();
}
