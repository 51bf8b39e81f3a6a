#pragma once

#include "core/listing/listedfile.h"
#include "core/listing/listedfolders.h"

#include <QAbstractListModel>

// The folder's listed files as rows of a view, one per file by its shown name (its path
// below the chosen folder where the listing holds subfolders). It holds the listing
// itself, so a list of 100,000 files costs the view no item per file.
class ListedFilesModel : public QAbstractListModel {
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    // Replaces every row at once: the files and the table of the folders they are in.
    void setFiles(QList<ListedFile> files, ListedFolders folders = {});
    const QList<ListedFile> &files() const { return m_files; }
    const ListedFolders &folders() const { return m_folders; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    QList<ListedFile> m_files;
    ListedFolders m_folders;
};
