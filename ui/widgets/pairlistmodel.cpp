#include "ui/widgets/pairlistmodel.h"

#include <QApplication>
#include <QStyle>

PairListModel::PairListModel(const PairList &pairs, QObject *parent)
    : QAbstractTableModel(parent), m_pairs(pairs)
{}

void PairListModel::setRefusedOnly(bool refusedOnly)
{
    if (refusedOnly == m_refusedOnly)
        return;
    beginResetModel();
    m_refusedOnly = refusedOnly;
    endResetModel();
}

qsizetype PairListModel::pairRow(int row) const
{
    return m_refusedOnly ? m_pairs.refusedRow(row) : row;
}

int PairListModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return int(m_refusedOnly ? m_pairs.refusedCount() : m_pairs.size());
}

int PairListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PairListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const qsizetype row = pairRow(index.row());
    // A name too long for its column is read whole in its tool tip.
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
        switch (index.column()) {
        case OldName:
            return m_pairs.oldName(row);
        case NewName:
            return m_pairs.newName(row);
        case Refusal:
            return m_pairs.refusal(row);
        }
    }
    if (role == Qt::DecorationRole && index.column() == Refusal && !m_pairs.refusal(row).isEmpty())
        return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
    return {};
}

QVariant PairListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return m_pairs.line(pairRow(section)) + 1;
    switch (section) {
    case OldName:
        return tr("Файл");
    case NewName:
        return tr("Новое имя");
    case Refusal:
        return tr("Почему не получит новое имя");
    }
    return {};
}

void PairListModel::retranslate()
{
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}
