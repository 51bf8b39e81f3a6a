#include "rtf/rtfdocumentbuilder.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextLength>

namespace {

// Keeps out the characters QTextDocument gives a meaning of its own (block and frame
// markers, object replacement) and control characters that have no glyph; the tab and the
// line separator stay.
QString displayable(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 && u != u'\t')
            continue;
        if (u == QChar::ParagraphSeparator) {
            result += QChar(QChar::LineSeparator);
            continue;
        }
        if (u == 0xfdd0 || u == 0xfdd1 || u == QChar::ObjectReplacementCharacter || u == 0xfffe ||
            u == 0xffff) {
            result += QChar::ReplacementCharacter;
            continue;
        }
        result += c;
    }
    return result;
}

} // namespace

RtfDocumentBuilder::RtfDocumentBuilder(QTextDocument *document) : m_cursor(document)
{
    // Inside an edit block the cursor does not lay out the paragraph after every insertion,
    // which would make a paragraph of many formats take quadratic time.
    m_cursor.beginEditBlock();
}

RtfDocumentBuilder::~RtfDocumentBuilder()
{
    m_cursor.endEditBlock();
}

void RtfDocumentBuilder::appendText(const QString &text, const QTextCharFormat &format)
{
    const QString shown = displayable(text);
    if (shown.isEmpty())
        return;
    startPendingParagraph();
    m_cursor.insertText(shown, format);
    m_blockHasText = true;
}

void RtfDocumentBuilder::endParagraph(const QTextBlockFormat &block, const QTextCharFormat &format)
{
    startPendingParagraph();
    m_cursor.setBlockFormat(block);
    if (!m_blockHasText)
        m_cursor.setBlockCharFormat(format);
    m_breakPending = true;
}

void RtfDocumentBuilder::finish(const QTextBlockFormat &block)
{
    if (!m_breakPending && m_blockHasText)
        m_cursor.setBlockFormat(block);
}

void RtfDocumentBuilder::appendNotes(const QTextDocument &notes)
{
    if (notes.isEmpty())
        return;
    // The rule is an empty paragraph of its own, drawn across a third of the width, as
    // word processors part the notes from the text above them.
    QTextBlockFormat rule;
    rule.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth,
                     QTextLength(QTextLength::PercentageLength, 33));
    if (m_breakPending || m_blockHasText)
        m_cursor.insertBlock(rule, QTextCharFormat());
    else
        m_cursor.setBlockFormat(rule);
    // The fragment's first paragraph merges into the block it is inserted in and takes that
    // block's format, so the block is given the first note's format.
    m_cursor.insertBlock(notes.begin().blockFormat(), notes.begin().charFormat());
    m_cursor.insertFragment(QTextDocumentFragment(&notes));
    m_breakPending = false;
    m_blockHasText = true;
}

void RtfDocumentBuilder::startPendingParagraph()
{
    if (!m_breakPending)
        return;
    m_cursor.insertBlock();
    m_breakPending = false;
    m_blockHasText = false;
}
