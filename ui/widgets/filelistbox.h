#pragma once

#include "core/listing/listedfile.h"
#include "core/listing/listedfolders.h"

#include <QListView>

class FixedRowHeight;
class ListedFilesModel;

// The MP3 files of the current directory (and of the folders below it where the window
// lists them too), in the order the window lists them: a view over the listing, one row per
// file, shown by its path below the current directory. The user can select a row but not edit it.
// changed() follows every new list and every change of the current row. The list shows what it is
// given and never reads the disk.
class FileListBox : public QListView {
    Q_OBJECT
    Q_PROPERTY(int itemHeight READ itemHeight WRITE setItemHeight)

public:
    explicit FileListBox(QWidget *parent = nullptr);

    // Shows files by their shown names in place of the list shown, with one changed() for
    // the whole list; folders is the table of the folders they are in.
    void showFiles(const QList<ListedFile> &files, const ListedFolders &folders = {});
    // Lets go of the files shown, without telling anyone (changed() is not emitted): the
    // list is about to be shown anew at once, with nothing drawn in between.
    void letGoOfFiles();
    const QList<ListedFile> &listedFiles() const;
    const ListedFolders &listedFolders() const;

    int count() const;
    int currentRow() const;
    void setCurrentRow(int row);
    // Where row is in the viewport's coordinates.
    QRect rowRect(int row) const;

    int itemHeight() const;
    void setItemHeight(int height);

    // Marks one row without selecting it (the row paired with the names editor's current
    // line); -1 marks none. Only the two rows concerned are repainted.
    void markRow(int row);
    int markedRow() const;

signals:
    void changed();

private:
    ListedFilesModel *m_files;
    FixedRowHeight *m_rows;
};
