/*
 * Gives rows a stored height and tints one marked row; the setters only store values, so the view
 * has to lay out or repaint itself.
 */
#include "ui/widgets/fixedrowheight.h"

#include <QPainter>

QColor FixedRowHeight::markColour(const QPalette &palette)
{
    QColor colour = palette.color(QPalette::Active, QPalette::Highlight);
    colour.setAlpha(48);
    return colour;
}

QSize FixedRowHeight::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (m_height > 0)
        size.setHeight(m_height);
    return size;
}

void FixedRowHeight::paint(QPainter *painter, const QStyleOptionViewItem &option,
                           const QModelIndex &index) const
{
    // Row numbers repeat under each parent in a tree, so only top-level rows count. The tint goes
    // first, beneath the text.
    if (index.row() == m_marked && !index.parent().isValid())
        painter->fillRect(option.rect, markColour(option.palette));
    QStyledItemDelegate::paint(painter, option, index);
}
