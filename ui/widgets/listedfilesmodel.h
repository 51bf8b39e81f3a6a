#pragma once

#include "core/listing/listedfile.h"

#include <QAbstractListModel>

// The folder's listed files as rows of a view, one per file by its shown name. It holds
// the listing itself, so a list of 100,000 files costs the view no item per file.
class ListedFilesModel : public QAbstractListModel {
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    // Replaces every row at once.
    void setFiles(QList<ListedFile> files);
    const QList<ListedFile> &files() const { return m_files; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    QList<ListedFile> m_files;
};
