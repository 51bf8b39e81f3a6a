#include "ui/widgets/filelistbox.h"

#include "ui/widgets/fixedrowheight.h"

FileListBox::FileListBox(QWidget *parent) : QListWidget(parent), m_rows(new FixedRowHeight(this))
{
    setItemDelegate(m_rows);
    setUniformItemSizes(true);
    setEditTriggers(NoEditTriggers);
    setSelectionMode(SingleSelection);
    connect(this, &QListWidget::currentRowChanged, this, &FileListBox::changed);
}

void FileListBox::showFiles(const QList<ListedFile> &files)
{
    m_files = files;
    {
        // One notification for the whole list, not one per row.
        const QSignalBlocker blocker(this);
        clear();
        addItems(shownNames(m_files));
    }
    emit changed();
}

int FileListBox::itemHeight() const
{
    return m_rows->rowHeight();
}

void FileListBox::setItemHeight(int height)
{
    m_rows->setRowHeight(height);
    doItemsLayout();
}

void FileListBox::markRow(int row)
{
    const int previous = m_rows->markedRow();
    if (row == previous)
        return;
    m_rows->setMarkedRow(row);
    for (const int changed : {previous, row}) {
        if (const QListWidgetItem *it = item(changed))
            viewport()->update(visualItemRect(it));
    }
}

int FileListBox::markedRow() const
{
    return m_rows->markedRow();
}
