#pragma once

#include "core/listing/listedfile.h"

#include <QByteArray>
#include <QList>
#include <QString>

// One folder of a listing: where it lies below the folder the user chose, and how that
// reads.
struct ListedFolder {
    // Its names below the chosen folder, parted by "/"; empty for the chosen folder itself.
    QByteArray path;
    // The same as people read it, name by name as file names are shown.
    QString shown;
    // The levels below the chosen folder: 0 for it, 1 for a folder in it.
    int depth = 0;

    bool operator==(const ListedFolder &) const = default;
};

// The folders of a listing, each once: every listed file names its row (ListedFile::folder),
// so that a folder's bytes are held once per folder rather than once per file. The listing
// of one folder is this table with one row, the chosen folder itself; a listing with its
// subfolders has a row for each folder below that was read, in the order their files are
// listed. Copies share the rows.
class ListedFolders {
public:
    ListedFolders() = default;
    // The table of one row: the chosen folder by its path's bytes, its own name as people
    // read it (where empty, as shownFileName reads it).
    explicit ListedFolders(QByteArray chosen, QString chosenName = {});

    // The folder the user chose: an absolute path.
    const QByteArray &chosen() const { return m_chosen; }
    qsizetype size() const { return m_rows.size(); }
    const ListedFolder &at(qsizetype row) const { return m_rows.at(row); }

    // Adds a folder below the chosen one; its row.
    qsizetype add(ListedFolder folder);

    // The absolute path of a folder, as the file system takes it.
    QByteArray pathOf(qsizetype row) const;
    // The folder's own name as people read it: the last of its names, or the chosen
    // folder's own for row 0.
    QString nameOf(qsizetype row) const;
    // A file as the file list shows it: its path below the chosen folder ("Кино/1988/01.mp3"),
    // its name alone in the chosen folder itself.
    QString shownPathOf(const ListedFile &file) const;
    // The folders' absolute paths, one per row.
    QList<QByteArray> paths() const;
    // A file's place below the chosen folder as one string of bytes, its folder's path and
    // its name parted by "/" (its name alone in the chosen folder itself, and in a table
    // without rows): names hold no "/", so no two files of a listing share one. What pairs
    // a file with its line across listings.
    QByteArray placeOf(const ListedFile &file) const;
    static QByteArray placeOf(QByteArrayView folder, QByteArrayView name);

    bool operator==(const ListedFolders &) const = default;

private:
    QByteArray m_chosen;
    QString m_chosenName;
    QList<ListedFolder> m_rows;
};
Q_DECLARE_TYPEINFO(ListedFolder, Q_RELOCATABLE_TYPE);
