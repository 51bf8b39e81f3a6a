#include "ui/windows/editorselection.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>

std::optional<LineRange> selectedNameLines(const QPlainTextEdit *editor)
{
    const QTextCursor cursor = editor->textCursor();
    if (!cursor.hasSelection())
        return std::nullopt;
    const QTextDocument *document = editor->document();
    const QTextBlock first = document->findBlock(cursor.selectionStart());
    const QTextBlock last = document->findBlock(cursor.selectionEnd());
    if (first.blockNumber() == last.blockNumber())
        return std::nullopt;
    const bool endsAtLineStart = cursor.selectionEnd() == last.position();
    const int lastLine = endsAtLineStart ? last.blockNumber() - 1 : last.blockNumber();
    return LineRange{first.blockNumber(), lastLine - first.blockNumber() + 1};
}
