#pragma once

#include "core/base/pairlist.h"

#include <QAbstractTableModel>

// The pairs of a PairList as rows of a table: the file's name, its new name and why the
// pair will not be done, each row headed by its line of the names list; every pair, or the
// refused ones alone. Rows are read from the list as the view paints them, so a list of
// 100,000 pairs costs the rows on screen, not an item per pair. The list must outlive it.
class PairListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { OldName, NewName, Refusal, ColumnCount };

    explicit PairListModel(const PairList &pairs, QObject *parent = nullptr);

    // Shows the refused pairs alone, or every pair again.
    void setRefusedOnly(bool refusedOnly);
    bool refusedOnly() const { return m_refusedOnly; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    // The column titles follow the language chosen.
    void retranslate();

private:
    qsizetype pairRow(int row) const;

    const PairList &m_pairs;
    bool m_refusedOnly = false;
};
