#pragma once

#include <QStringList>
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

    // The directory shown: an absolute path without a trailing separator, except "/".
    QString directory() const { return m_directory; }
    // Shows directory with its subdirectories, in the order given. Showing the same again,
    // as a refresh does, keeps the tree and the user's selected entry as they are.
    void showDirectory(const QString &directory, const QStringList &subdirectories);

    int itemHeight() const;
    void setItemHeight(int height);

signals:
    // The user opened the entry for path.
    void directoryOpened(const QString &path);

protected:
    // Every entry is always open, so the tree draws no expand markers.
    void drawBranches(QPainter *, const QRect &, const QModelIndex &) const override {}
    // Backspace and Alt+Up open the parent directory, as in file managers.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void rebuild();

    QString m_directory;
    QStringList m_subdirectories;
    FixedRowHeight *m_rows;
};
