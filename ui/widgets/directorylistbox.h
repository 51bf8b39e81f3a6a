#pragma once

#include "core/listing/listedfile.h"

#include <QByteArray>
#include <QTreeWidget>

class FixedRowHeight;

// The current directory as a tree: the path from the root down to the directory, then the
// directory's own subdirectories, as the window lists them. Opening an entry (double click,
// or Enter on the selected entry) asks for that directory through directoryOpened(); the
// entries above it lead back up, and so do Backspace and Alt+Up. The list shows what it is given
// and never reads the disk.
class DirectoryListBox : public QTreeWidget {
    Q_OBJECT
    Q_PROPERTY(int itemHeight READ itemHeight WRITE setItemHeight)

public:
    explicit DirectoryListBox(QWidget *parent = nullptr);

    // The directory shown, by its path's bytes: an absolute path without a trailing
    // separator, except "/".
    QByteArray directory() const { return m_directory; }
    // Shows directory with its subdirectories (their names' bytes and shown texts), in the
    // order given; the names above it read in namesPage as file names do. Showing the same
    // again, as a refresh does, keeps the tree and the user's selected entry as they are.
    void showDirectory(const QByteArray &directory, const QList<ListedFile> &subdirectories,
                       CodePage namesPage = CodePage::Auto);

    int itemHeight() const;
    void setItemHeight(int height);

signals:
    // The user opened the entry for path.
    void directoryOpened(const QByteArray &path);

protected:
    // Every entry is always open, so the tree draws no expand markers.
    void drawBranches(QPainter *, const QRect &, const QModelIndex &) const override {}
    // Backspace and Alt+Up open the parent directory, as in file managers.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void rebuild();

    QByteArray m_directory;
    QList<ListedFile> m_subdirectories;
    CodePage m_namesPage = CodePage::Auto;
    FixedRowHeight *m_rows;
};
