#include "ui/widgets/fixedrowheight.h"

QSize FixedRowHeight::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (m_height > 0)
        size.setHeight(m_height);
    return size;
}
