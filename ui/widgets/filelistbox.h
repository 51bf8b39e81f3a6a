#pragma once

#include "core/listing/listedfile.h"

#include <QListWidget>

class FixedRowHeight;

// The MP3 files of the current directory, in the order the window lists them. The user can
// select an item but not edit it. changed() follows every new list and every change of the
// selected item. The list shows what it is given and never reads the disk.
class FileListBox : public QListWidget {
    Q_OBJECT
    Q_PROPERTY(int itemHeight READ itemHeight WRITE setItemHeight)

public:
    explicit FileListBox(QWidget *parent = nullptr);

    // Shows files by their shown names in place of the list shown, with one changed() for
    // the whole list.
    void showFiles(const QList<ListedFile> &files);
    const QList<ListedFile> &listedFiles() const { return m_files; }

    int itemHeight() const;
    void setItemHeight(int height);

    // Marks one row without selecting it (the row paired with the names editor's current
    // line); -1 marks none. Only the two rows concerned are repainted.
    void markRow(int row);
    int markedRow() const;

signals:
    void changed();

private:
    QList<ListedFile> m_files;
    FixedRowHeight *m_rows;
};
