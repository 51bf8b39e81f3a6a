#pragma once

#include <QStyledItemDelegate>

// Draws items as usual but gives every row the same height, as the layout sets it; Qt's
// views take row heights from their items' size hints only.
class FixedRowHeight : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    int rowHeight() const { return m_height; }
    void setRowHeight(int height) { m_height = height; }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    int m_height = 0; // 0: the usual height
};
