#include "ui/widgets/directorylistbox.h"

#include "core/directoryscan.h"
#include "ui/widgets/busycursor.h"
#include "ui/widgets/fixedrowheight.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>

namespace {
constexpr int PathRole = Qt::UserRole;
}

DirectoryListBox::DirectoryListBox(QWidget *parent)
    : QTreeWidget(parent), m_rows(new FixedRowHeight(this))
{
    setItemDelegate(m_rows);
    setColumnCount(1);
    header()->hide();
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setUniformRowHeights(true);
    setEditTriggers(NoEditTriggers);
    connect(this, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) {
        if (item)
            setDirectory(item->data(0, PathRole).toString());
    });
}

bool DirectoryListBox::setDirectory(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isDir())
        return false;
    m_directory = QDir::cleanPath(info.absoluteFilePath());
    // Reading a folder of many thousand files, here and in the file list, takes a moment.
    const BusyCursor busy;
    // One reading for the subdirectories shown here and the files the file list shows;
    // the core's scan, not QDir::entryList, which builds a QFileInfo for every entry.
    // A directory that cannot be read shows as empty.
    Outcome<DirectoryListing> read = scanDirectory(m_directory);
    DirectoryListing listing = read ? std::move(read).value() : DirectoryListing();
    m_subdirectories = std::move(listing.subdirectories);
    m_mp3Files = std::move(listing.mp3Files);
    rebuild();
    emit directoryChanged(m_directory);
    return true;
}

void DirectoryListBox::rebuild()
{
    clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);

    // The chain of parents, from the root down to the current directory.
    QStringList chain;
    for (QDir dir(m_directory);;) {
        chain.prepend(dir.absolutePath());
        if (dir.isRoot() || !dir.cdUp())
            break;
    }
    QTreeWidgetItem *parent = nullptr;
    for (const QString &path : std::as_const(chain)) {
        const QString name =
            QDir(path).isRoot() ? QDir::toNativeSeparators(path) : QFileInfo(path).fileName();
        auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
        item->setText(0, name);
        item->setIcon(0, open);
        item->setData(0, PathRole, path);
        parent = item;
    }

    const QDir current(m_directory);
    for (const QString &name : std::as_const(m_subdirectories)) {
        auto *item = new QTreeWidgetItem(parent);
        item->setText(0, name);
        item->setIcon(0, closed);
        item->setData(0, PathRole, current.filePath(name));
    }
    expandAll();
    setCurrentItem(parent);
    scrollToItem(parent);
}

int DirectoryListBox::itemHeight() const
{
    return m_rows->rowHeight();
}

void DirectoryListBox::setItemHeight(int height)
{
    m_rows->setRowHeight(height);
    setIconSize(QSize(height - 2, height - 2).expandedTo(QSize(8, 8)));
    doItemsLayout();
}
