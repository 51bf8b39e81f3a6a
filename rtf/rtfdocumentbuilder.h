#pragma once

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>

class QTextDocument;

// Writes formatted text into a QTextDocument paragraph by paragraph. A paragraph's format is
// known only at its end (RTF states it before or inside the text and \par closes it), so the
// break after a paragraph is held back until more text comes: a document that ends with \par
// gets no empty paragraph at its end.
class RtfDocumentBuilder {
public:
    explicit RtfDocumentBuilder(QTextDocument *document);
    ~RtfDocumentBuilder();
    RtfDocumentBuilder(const RtfDocumentBuilder &) = delete;
    RtfDocumentBuilder &operator=(const RtfDocumentBuilder &) = delete;

    void appendText(const QString &text, const QTextCharFormat &format);
    // Closes the current paragraph with the given formats; the character format sizes an
    // empty paragraph.
    void endParagraph(const QTextBlockFormat &block, const QTextCharFormat &format);
    // Gives a last paragraph that no \par closed its format.
    void finish(const QTextBlockFormat &block);
    // After finish(): adds notes, parted from what came before by a short rule.
    void appendNotes(const QTextDocument &notes);

    bool paragraphHasText() const { return !m_breakPending && m_blockHasText; }

private:
    void startPendingParagraph();

    QTextCursor m_cursor;
    bool m_breakPending = false;
    bool m_blockHasText = false;
};
