#include "ui/widgets/directorylistbox.h"

#include "ui/widgets/fixedrowheight.h"

#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>

namespace {

// The parent of an absolute directory path, cut from the path as text (QDir::cdUp would ask
// the disk whether it exists); empty for the root and for an empty path.
QString parentPath(const QString &path)
{
    if (path.endsWith(QLatin1Char('/')))
        return {};
    const qsizetype cut = path.lastIndexOf(QLatin1Char('/'));
    if (cut < 0)
        return {};
    // The root keeps its separator ("/"), every other directory loses it.
    return path.left(cut == path.indexOf(QLatin1Char('/')) ? cut + 1 : cut);
}
constexpr int PathRole = Qt::UserRole;
} // namespace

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
            emit directoryOpened(item->data(0, PathRole).toString());
    });
}

void DirectoryListBox::showDirectory(const QString &directory, const QStringList &subdirectories)
{
    if (directory == m_directory && subdirectories == m_subdirectories && topLevelItemCount())
        return;
    m_directory = directory;
    m_subdirectories = subdirectories;
    rebuild();
}

void DirectoryListBox::rebuild()
{
    clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);

    // The chain of parents, from the root down to the current directory.
    QStringList chain{m_directory};
    for (QString path = parentPath(m_directory); !path.isEmpty(); path = parentPath(path))
        chain.prepend(path);
    QTreeWidgetItem *parent = nullptr;
    for (const QString &path : std::as_const(chain)) {
        const QString name = path.endsWith(QLatin1Char('/')) ? QDir::toNativeSeparators(path)
                                                             : path.mid(path.lastIndexOf(u'/') + 1);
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

void DirectoryListBox::keyPressEvent(QKeyEvent *event)
{
    const bool up = (event->key() == Qt::Key_Backspace && event->modifiers() == Qt::NoModifier) ||
                    (event->key() == Qt::Key_Up && event->modifiers() == Qt::AltModifier);
    if (!up) {
        QTreeWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    if (const QString parent = parentPath(m_directory); !parent.isEmpty())
        emit directoryOpened(parent);
}
