#include "ui/widgets/filelistbox.h"

#include "core/directoryscan.h"
#include "ui/widgets/fixedrowheight.h"

FileListBox::FileListBox(QWidget *parent) : QListWidget(parent), m_rows(new FixedRowHeight(this))
{
    setItemDelegate(m_rows);
    setUniformItemSizes(true);
    setEditTriggers(NoEditTriggers);
    setSelectionMode(SingleSelection);
    connect(this, &QListWidget::currentRowChanged, this, &FileListBox::changed);
}

void FileListBox::setDirectory(const QString &directory)
{
    m_directory = directory;
    reread();
}

void FileListBox::showDirectory(const QString &directory, const QStringList &names)
{
    m_directory = directory;
    fill(names);
}

void FileListBox::reread()
{
    // A directory that cannot be read shows no files, as an empty one does.
    Outcome<QStringList> names = m_directory.isEmpty() ? QStringList() : scanMp3Files(m_directory);
    fill(names ? std::move(names).value() : QStringList());
}

void FileListBox::fill(const QStringList &names)
{
    m_names = names;
    {
        // One notification for the whole re-read, not one per row.
        const QSignalBlocker blocker(this);
        clear();
        addItems(m_names);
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
