#pragma once

#include <QStringList>
#include <QTreeWidget>

#include <utility>

class FixedRowHeight;

// The current directory as a tree: the path from the root down to the directory, then the
// directory's own subdirectories. Opening an entry (double click, or Enter on the selected
// entry) makes it the current directory; the entries above it lead back up.
class DirectoryListBox : public QTreeWidget {
    Q_OBJECT
    Q_PROPERTY(int itemHeight READ itemHeight WRITE setItemHeight)

public:
    explicit DirectoryListBox(QWidget *parent = nullptr);

    // The current directory: an absolute path without a trailing separator, except "/".
    QString directory() const { return m_directory; }
    // Makes path the current directory and emits directoryChanged(); false, with nothing
    // changed, when path is not a directory.
    bool setDirectory(const QString &path);
    // The MP3 files found as the current directory was read for its subdirectories, handed
    // over once to the file list, so that a large folder is read only once per change.
    QStringList takeMp3Files() { return std::exchange(m_mp3Files, {}); }

    int itemHeight() const;
    void setItemHeight(int height);

signals:
    void directoryChanged(const QString &directory);

protected:
    // Every entry is always open, so the tree draws no expand markers.
    void drawBranches(QPainter *, const QRect &, const QModelIndex &) const override {}

private:
    void rebuild();

    QString m_directory;
    QStringList m_subdirectories;
    QStringList m_mp3Files;
    FixedRowHeight *m_rows;
};
