/*
 * Serves the listing to a view by working out a row's text when it is asked for, from the files
 * and their folder table, which are therefore replaced together within one model reset.
 */
#include "ui/widgets/listedfilesmodel.h"

void ListedFilesModel::setFiles(QList<ListedFile> files, ListedFolders folders)
{
    beginResetModel();
    m_files = std::move(files);
    m_folders = std::move(folders);
    endResetModel();
}

int ListedFilesModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a row of this flat list, and rows have no children.
    return parent.isValid() ? 0 : int(m_files.size());
}

QVariant ListedFilesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_files.size())
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return m_folders.shownPathOf(m_files.at(index.row()));
    return {};
}

Qt::ItemFlags ListedFilesModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}
