/*
 * Presents the names editor to Qt's accessibility as a text made of the caret's line alone. Once
 * install() has registered the factory, Qt gets one of these objects for an editor when it asks
 * for its interface. Offsets are columns in the current line, and nothing is cached: each call
 * reads the editor's caret, anchor and lines afresh, so the same offset means another place once
 * the caret changes line.
 */
#include "ui/widgets/nameseditor/accessiblenameseditor.h"

#include "ui/widgets/nameseditor/namelinesmodel.h"
#include "ui/widgets/nameseditor/nameseditor.h"

#include <QFontMetrics>
#include <QScrollBar>

namespace {

QAccessibleInterface *forNamesEditor(const QString &className, QObject *object)
{
    // The cast below relies on this name check. Null tells Qt that this factory does not handle
    // the class, so it goes on looking.
    if (className == QLatin1String("NamesEditor") && object && object->isWidgetType())
        return new AccessibleNamesEditor(static_cast<NamesEditor *>(object));
    return nullptr;
}

} // namespace

AccessibleNamesEditor::AccessibleNamesEditor(NamesEditor *editor)
    : QAccessibleWidget(editor, QAccessible::EditableText)
{}

void AccessibleNamesEditor::install()
{
    // A static's initialiser runs once, so further calls register nothing more.
    static const bool installed = [] {
        QAccessible::installFactory(forNamesEditor);
        return true;
    }();
    Q_UNUSED(installed);
}

NamesEditor *AccessibleNamesEditor::editor() const
{
    return static_cast<NamesEditor *>(widget());
}

QString AccessibleNamesEditor::currentLine() const
{
    return editor()->lines()->line(editor()->cursorPosition().line);
}

void *AccessibleNamesEditor::interface_cast(QAccessible::InterfaceType type)
{
    // The cast has to come before the conversion to void *: with two base classes, the text
    // interface sits at another address than this.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State AccessibleNamesEditor::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = !editor()->isReadOnly();
    state.readOnly = editor()->isReadOnly();
    state.multiLine = true;
    state.selectableText = true;
    return state;
}

QString AccessibleNamesEditor::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return currentLine();
    return QAccessibleWidget::text(t);
}

bool AccessibleNamesEditor::lineSelection(int *start, int *end) const
{
    const TextPosition caret = editor()->cursorPosition();
    const TextPosition anchor = editor()->anchorPosition();
    if (caret == anchor)
        return false;
    const TextPosition from = std::min(caret, anchor);
    const TextPosition to = std::max(caret, anchor);
    *start = from.line == caret.line ? int(from.column) : 0;
    *end = to.line == caret.line ? int(to.column) : int(currentLine().size());
    return true;
}

void AccessibleNamesEditor::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    if (selectionIndex == 0)
        lineSelection(startOffset, endOffset);
}

int AccessibleNamesEditor::selectionCount() const
{
    int start = 0;
    int end = 0;
    return lineSelection(&start, &end) ? 1 : 0;
}

void AccessibleNamesEditor::addSelection(int startOffset, int endOffset)
{
    // There is one selection at most, so adding one replaces it.
    setSelection(0, startOffset, endOffset);
}

void AccessibleNamesEditor::removeSelection(int)
{
    // Placing the caret where it already is, without the flag that keeps the anchor, drops the
    // selection.
    editor()->setCursorPosition(editor()->cursorPosition());
}

void AccessibleNamesEditor::setSelection(int, int startOffset, int endOffset)
{
    const qsizetype line = editor()->cursorPosition().line;
    // The first call sets the anchor at the start; the second moves only the caret, so the caret
    // ends up at endOffset.
    editor()->setCursorPosition({line, startOffset});
    editor()->setCursorPosition({line, endOffset}, true);
}

int AccessibleNamesEditor::cursorPosition() const
{
    return int(editor()->cursorPosition().column);
}

void AccessibleNamesEditor::setCursorPosition(int position)
{
    editor()->setCursorPosition({editor()->cursorPosition().line, position});
}

QString AccessibleNamesEditor::text(int startOffset, int endOffset) const
{
    return currentLine().mid(startOffset, endOffset - startOffset);
}

int AccessibleNamesEditor::characterCount() const
{
    return int(currentLine().size());
}

QRect AccessibleNamesEditor::characterRect(int offset) const
{
    const QString line = currentLine();
    if (offset < 0 || offset >= line.size())
        return {};
    const QFontMetrics metrics(editor()->font());
    const QRect row = editor()->lineRect(editor()->cursorPosition().line);
    // The width of the text before the character, less the scrolled distance: 40 pixels of text
    // scrolled by 15 gives 25. The result is then moved to screen coordinates, which accessibility
    // expects.
    const int x =
        metrics.horizontalAdvance(line.left(offset)) - editor()->horizontalScrollBar()->value();
    const QRect local(x, row.top(), metrics.horizontalAdvance(line.at(offset)), row.height());
    return local.translated(editor()->viewport()->mapToGlobal(QPoint(0, 0)));
}

int AccessibleNamesEditor::offsetAtPoint(const QPoint &point) const
{
    const QPoint local = editor()->viewport()->mapFromGlobal(point);
    const TextPosition at = editor()->positionAt(local);
    // An offset has a meaning on the current line only, so a point over another line gives -1.
    return at.line == editor()->cursorPosition().line ? int(at.column) : -1;
}

void AccessibleNamesEditor::scrollToSubstring(int startIndex, int)
{
    setCursorPosition(startIndex);
}

QString AccessibleNamesEditor::attributes(int offset, int *startOffset, int *endOffset) const
{
    *startOffset = offset;
    *endOffset = offset;
    // No attributes, over an empty range at offset.
    return {};
}
