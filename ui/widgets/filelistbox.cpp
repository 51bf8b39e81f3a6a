/*
 * Joins a model that holds the listing with a delegate that sets the row height and the marked
 * row; the methods here mostly pass on to one of the two. Replacing the list goes through the
 * model with the selection model silenced, and showFiles() then emits changed() itself.
 */
#include "ui/widgets/filelistbox.h"

#include "ui/widgets/fixedrowheight.h"
#include "ui/widgets/listedfilesmodel.h"

FileListBox::FileListBox(QWidget *parent)
    : QListView(parent), m_files(new ListedFilesModel(this)), m_rows(new FixedRowHeight(this))
{
    setModel(m_files);
    setItemDelegate(m_rows);
    setUniformItemSizes(true);
    setEditTriggers(NoEditTriggers);
    setSelectionMode(SingleSelection);
    // Connected after setModel(), which gives the view a new selection model.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, &FileListBox::changed);
}

void FileListBox::showFiles(const QList<ListedFile> &files, const ListedFolders &folders)
{
    {
        // One notification for the whole list, not one per row.
        const QSignalBlocker blocker(selectionModel());
        m_files->setFiles(files, folders);
    }
    emit changed();
}

void FileListBox::letGoOfFiles()
{
    const QSignalBlocker blocker(selectionModel());
    m_files->setFiles({});
}

const QList<ListedFile> &FileListBox::listedFiles() const
{
    return m_files->files();
}

const ListedFolders &FileListBox::listedFolders() const
{
    return m_files->folders();
}

int FileListBox::count() const
{
    return m_files->rowCount();
}

int FileListBox::currentRow() const
{
    // -1 when there is no current row, as an invalid index has that row.
    return currentIndex().row();
}

void FileListBox::setCurrentRow(int row)
{
    // A row outside the list gives an invalid index, which leaves no row current.
    setCurrentIndex(m_files->index(row));
}

QRect FileListBox::rowRect(int row) const
{
    return visualRect(m_files->index(row));
}

int FileListBox::itemHeight() const
{
    return m_rows->rowHeight();
}

void FileListBox::setItemHeight(int height)
{
    m_rows->setRowHeight(height);
    // The delegate does not tell the view about a new height, so the rows are laid out again here.
    doItemsLayout();
}

void FileListBox::markRow(int row)
{
    const int previous = m_rows->markedRow();
    if (row == previous)
        return;
    m_rows->setMarkedRow(row);
    // Either may be -1, and previous may lie past the end of a list that has become shorter, since
    // new files do not reset the mark.
    for (const int changedRow : {previous, row}) {
        if (changedRow >= 0 && changedRow < count())
            viewport()->update(rowRect(changedRow));
    }
}

int FileListBox::markedRow() const
{
    return m_rows->markedRow();
}
