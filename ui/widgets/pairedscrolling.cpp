#include "ui/widgets/pairedscrolling.h"

#include "ui/widgets/filelistbox.h"
#include "ui/widgets/fixedrowheight.h"
#include "ui/widgets/nameseditor/nameseditor.h"

#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextLayout>

#include <cmath>

namespace {

// The height of one line of text in font, laid out as the editor lays out its lines
// (leading included, rounded up to whole pixels). Latin and Cyrillic letters with their
// ascenders and descenders, so that a fallback font for either counts too.
int lineHeight(const QFont &font, QPaintDevice *device)
{
    QTextLayout layout(QStringLiteral("Ay Ёй"), font, device);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLeadingIncluded(true);
    layout.endLayout();
    return std::max(1, int(std::ceil(line.height())));
}

int rowsUp(int pixels, int rowHeight)
{
    return (pixels + rowHeight - 1) / rowHeight;
}

} // namespace

PairedScrolling::PairedScrolling(NamesEditor *editor, FileListBox *list)
    : QObject(editor), m_editor(editor), m_list(list)
{
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    applyRowHeight();

    QScrollBar *lines = m_editor->verticalScrollBar();
    QScrollBar *rows = m_list->verticalScrollBar();
    connect(lines, &QScrollBar::valueChanged, this, &PairedScrolling::followEditor);
    connect(rows, &QScrollBar::valueChanged, this, &PairedScrolling::followList);
    connect(lines, &QScrollBar::rangeChanged, this, &PairedScrolling::fitListRange);
    connect(rows, &QScrollBar::rangeChanged, this, &PairedScrolling::fitListRange);
    connect(m_editor, &NamesEditor::cursorPositionChanged, this, &PairedScrolling::markCurrentLine);
    fitListRange();
    markCurrentLine();
}

// The editor's rows take their height from its font alone, so where the list's font needs more, the
// editor's font grows until its lines are at least that high; the list's rows then take the
// editor's height.
void PairedScrolling::applyRowHeight()
{
    const int listNeeds = lineHeight(m_list->font(), m_list->viewport());
    QFont font = m_editor->font();
    for (int step = 0; m_editor->rowHeight() < listNeeds && step < 64; ++step) {
        if (font.pixelSize() > 0)
            font.setPixelSize(font.pixelSize() + 1);
        else
            font.setPointSizeF(font.pointSizeF() + 0.5);
        m_editor->setFont(font);
    }
    m_rowHeight = m_editor->rowHeight();
    m_list->setItemHeight(m_rowHeight);
}

void PairedScrolling::followEditor(int firstLine)
{
    if (m_following || firstLine == m_editorFirst)
        return;
    const QScopedValueRollback guard(m_following, true);
    m_editorFirst = firstLine;
    m_list->verticalScrollBar()->setValue(firstLine * m_rowHeight);
    m_listOffset = m_list->verticalScrollBar()->value();
}

// The list may be scrolled to any pixel (a dragged thumb, a page, an item brought into
// view): it is put back on a row boundary, downwards when it moved down, so that a row
// brought into view at the bottom stays wholly visible.
void PairedScrolling::followList(int offset)
{
    if (m_following)
        return;
    const QScopedValueRollback guard(m_following, true);
    const int row = offset > m_listOffset ? rowsUp(offset, m_rowHeight) : offset / m_rowHeight;
    QScrollBar *rows = m_list->verticalScrollBar();
    if (row * m_rowHeight != offset)
        rows->setValue(row * m_rowHeight);
    m_listOffset = rows->value();
    m_editor->verticalScrollBar()->setValue(row);
    // Where the names end sooner than the files, the editor stops at its last line.
    m_editorFirst = m_editor->verticalScrollBar()->value();
}

// The list's own range ends where its last row is wholly visible, rounded up to a row
// boundary; it reaches further where the editor can scroll further.
void PairedScrolling::fitListRange()
{
    QScrollBar *rows = m_list->verticalScrollBar();
    const int content = m_list->count() * m_rowHeight - m_list->viewport()->height();
    const int lastFirstRow = std::max(rowsUp(std::max(0, content), m_rowHeight),
                                      m_editor->verticalScrollBar()->maximum());
    if (rows->maximum() != lastFirstRow * m_rowHeight)
        rows->setMaximum(lastFirstRow * m_rowHeight);
    rows->setSingleStep(m_rowHeight);
}

void PairedScrolling::markCurrentLine()
{
    m_list->markRow(int(m_editor->cursorPosition().line));
    m_editor->setCurrentLineTint(FixedRowHeight::markColour(m_editor->palette()));
}
