#pragma once

#include <QStyledItemDelegate>

// Draws items as usual but gives every row the same height, as the layout sets it; Qt's
// views take row heights from their items' size hints only. One row can be marked with a
// light tint beneath it, a mark of its own that leaves the view's selection alone.
class FixedRowHeight : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    int rowHeight() const { return m_height; }
    void setRowHeight(int height) { m_height = height; }

    int markedRow() const { return m_marked; }
    void setMarkedRow(int row) { m_marked = row; }
    // The tint of the marked row, from the palette's highlight colour.
    static QColor markColour(const QPalette &palette);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

private:
    int m_height = 0;  // 0: the usual height
    int m_marked = -1; // -1: no row marked
};
