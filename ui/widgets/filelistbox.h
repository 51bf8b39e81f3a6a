#pragma once

#include <QListWidget>
#include <QStringList>

class FixedRowHeight;

// The MP3 files of one directory, as the core's directory scan finds them, sorted by name.
// The user can select an item but not edit it. changed() follows every re-read and every
// change of the selected item.
class FileListBox : public QListWidget {
    Q_OBJECT
    Q_PROPERTY(int itemHeight READ itemHeight WRITE setItemHeight)

public:
    explicit FileListBox(QWidget *parent = nullptr);

    QString directory() const { return m_directory; }
    // Shows the files of directory; re-reads it even if it is the one already shown.
    void setDirectory(const QString &directory);
    // Shows directory with its MP3 files as the core's scan has just listed them.
    void showDirectory(const QString &directory, const QStringList &names);
    // Re-reads the current directory.
    void reread();
    const QStringList &fileNames() const { return m_names; }

    int itemHeight() const;
    void setItemHeight(int height);

signals:
    void changed();

private:
    void fill(const QStringList &names);

    QString m_directory;
    QStringList m_names;
    FixedRowHeight *m_rows;
};
