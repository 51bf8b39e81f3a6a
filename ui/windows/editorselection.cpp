/*
 * Turns the editor's cursor and anchor into a first line and a line count.
 */
#include "ui/windows/editorselection.h"

#include "ui/widgets/nameseditor/nameseditor.h"

std::optional<LineRange> selectedNameLines(const NamesEditor *editor)
{
    if (!editor->hasSelection())
        return std::nullopt;
    const TextPosition from = std::min(editor->cursorPosition(), editor->anchorPosition());
    const TextPosition to = std::max(editor->cursorPosition(), editor->anchorPosition());
    if (from.line == to.line)
        return std::nullopt;
    const qsizetype lastLine = to.column == 0 ? to.line - 1 : to.line;
    return LineRange{int(from.line), int(lastLine - from.line + 1)};
}
