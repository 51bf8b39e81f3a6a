/*
 * Shows the current directory as an always open tree: its chain of parents from the root, then its
 * subdirectories one level below it. Each row carries its full path as bytes, and opening a row or
 * going up only emits that path. The tree itself changes when showDirectory is called with
 * different contents.
 */
#include "ui/widgets/directorylistbox.h"

#include "core/base/pathjoin.h"
#include "core/listing/folderpath.h"
#include "ui/widgets/fixedrowheight.h"

#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>

namespace {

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
    // The path is taken out of the item before the signal goes out, so a receiver may rebuild the
    // tree and delete the item.
    connect(this, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) {
        if (item)
            emit directoryOpened(item->data(0, PathRole).toByteArray());
    });
}

void DirectoryListBox::showDirectory(const QByteArray &directory,
                                     const QList<ListedFile> &subdirectories, CodePage namesPage)
{
    // Rebuilding would lose the selection and scroll position, so equal contents are skipped. The
    // code page counts too, since it changes the shown names while the paths stay the same.
    if (directory == m_directory && subdirectories == m_subdirectories &&
        namesPage == m_namesPage && topLevelItemCount())
        return;
    m_directory = directory;
    m_subdirectories = subdirectories;
    m_namesPage = namesPage;
    rebuild();
}

void DirectoryListBox::rebuild()
{
    clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);

    // The chain of parents, from the root down to the current directory.
    QList<QByteArray> chain{m_directory};
    // Ends when parentFolderPath gives an empty path. For /home/music the chain becomes /, /home,
    // /home/music.
    for (QByteArray path = parentFolderPath(m_directory); !path.isEmpty();
         path = parentFolderPath(path))
        chain.prepend(path);
    QTreeWidgetItem *parent = nullptr;
    for (const QByteArray &path : std::as_const(chain)) {
        // The root has no last component to name it, so its whole path is shown.
        const QString name = path.endsWith('/')
                                 ? QDir::toNativeSeparators(shownFolderPath(path, m_namesPage))
                                 : shownFileName(folderName(path), m_namesPage);
        auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
        item->setText(0, name);
        item->setIcon(0, open);
        item->setData(0, PathRole, path);
        parent = item;
    }

    // After the loop above, parent is the current directory's row, so the subdirectories hang
    // below it.
    for (const ListedFile &folder : std::as_const(m_subdirectories)) {
        auto *item = new QTreeWidgetItem(parent);
        item->setText(0, folder.shown());
        item->setIcon(0, closed);
        item->setData(0, PathRole, joinPath(m_directory, folder.name));
    }
    // New items start collapsed and the user cannot expand them, so without this only the root
    // would show.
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
    // Icons stay 2 pixels smaller than the row but at least 8: a height of 20 gives 18, a height
    // of 6 gives 8.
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
    // The key is consumed even at the root, where there is no parent and nothing is emitted.
    event->accept();
    if (const QByteArray parent = parentFolderPath(m_directory); !parent.isEmpty())
        emit directoryOpened(parent);
}
