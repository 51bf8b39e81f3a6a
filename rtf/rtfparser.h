#pragma once

#include "rtf/rtfdocumentbuilder.h"
#include "rtf/rtftextdecoder.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QString>
#include <QTextCharFormat>

#include <memory>

enum class RtfWord;
struct RtfToken;
class QTextDocument;

// Interprets the tokens of an RTF document: the group stack with its character and
// paragraph state, the font and colour tables, fields, footnotes and Unicode fallbacks, and
// hands formatted text to an RtfDocumentBuilder.
//
// A screen has no page foot, so footnotes go where a reader of the whole document looks
// for them: after the body, below a short rule, in the order they appear. Each keeps its
// own formatting; its automatic number (\chftn) is counted here, in the body as a
// superscript reference mark and in the note as the note's own number.
class RtfParser {
public:
    // Groups nested deeper than this make the document unreadable; word processors stay far
    // below it, and it keeps the state stack small whatever the input.
    static constexpr int maxGroupDepth = 256;

    explicit RtfParser(QTextDocument *document);

    // Fills the document; on failure returns false with the reason in error.
    bool parse(QByteArrayView rtf, QString *error);

private:
    enum class Destination {
        Text,
        Skip,
        FontTable,
        ColorTable,
        FieldInstruction,
        NestedTableProperties // only its \nestrow, the end of a nested row, is read
    };

    struct CharProps {
        bool bold = false;
        bool italic = false;
        bool underline = false;
        bool strike = false;
        bool hidden = false;
        int halfPoints = 24; // \fs: RTF's default size is 12 points
        int color = 0;       // \cf: index into the colour table, 0 is the automatic colour
        int font = -1;       // \f: number in the font table
        QString link;        // target of the hyperlink field this text is the result of
        QTextCharFormat::VerticalAlignment vertical = QTextCharFormat::AlignNormal;
        bool operator==(const CharProps &) const = default;
    };

    struct ParaProps {
        Qt::Alignment alignment = Qt::AlignLeft;
        int leftIndent = 0; // all in twips
        int rightIndent = 0;
        int firstIndent = 0;
        int spaceBefore = 0;
        int spaceAfter = 0;
    };

    struct GroupState {
        CharProps chars;
        ParaProps para;
        Destination destination = Destination::Text;
        int unicodeSkip = 1;        // \uc: fallback characters after each \u
        bool inUnicodePair = false; // inside \upr, whose \ud part is shown
    };

    struct Font {
        QString name;
        int codepage = 0; // 0: the document's code page
        QFont::StyleHint hint = QFont::AnyStyle;
    };

    struct Field {
        qsizetype depth = 0; // group depth of the \field group
        QString instruction;
        bool hasResult = false; // \fldrslt seen: the instruction is complete
        QString link;           // the instruction's hyperlink target, once it is complete
    };

    void controlWord(const RtfToken &token);
    void textWord(RtfWord word, char16_t symbol, const RtfToken &token);
    void fontTableWord(RtfWord word, const RtfToken &token);
    void controlSymbol(char symbol);
    void text(QByteArrayView bytes);
    void byte(uchar value);
    void groupStart();
    void groupEnd();

    void appendInstruction(const QString &text);
    void appendChar(char16_t c);
    void appendString(const QString &text);
    void appendString(const QString &text, const CharProps &props);
    void startFootnote();
    void endFootnote();
    void footnoteNumber();
    void endRow();
    void flushBytes();
    void flushText();
    void endParagraph();
    void commitFont();
    void commitColor();

    int codepage() const;
    QTextCharFormat charFormat(const CharProps &props) const;
    static QTextBlockFormat blockFormat(const ParaProps &props);

    GroupState &state() { return m_stack.last(); }

    RtfDocumentBuilder m_builder;
    // Footnotes are written aside and joined to the body at its end.
    std::unique_ptr<QTextDocument> m_notesDocument;
    std::unique_ptr<RtfDocumentBuilder> m_notes;
    RtfDocumentBuilder *m_out = &m_builder; // where text goes: the body or the notes
    qsizetype m_footnoteDepth = 0;          // group depth of the open \footnote group, or 0
    int m_footnoteCount = 0;
    RtfTextDecoder m_decoder;
    QList<GroupState> m_stack;
    bool m_done = false;      // the outermost group has closed
    bool m_ignorable = false; // \* seen: an unknown destination that follows is skipped
    int m_fallbackToSkip = 0; // characters still to drop after a \u
    int m_documentCodepage = 1252;
    int m_defaultFont = -1;

    QByteArray m_bytes; // 8-bit text of the current code page, not decoded yet
    int m_bytesCodepage = 0;
    QString m_text; // decoded text in m_textProps, not written yet
    CharProps m_textProps;

    QHash<int, Font> m_fonts;
    int m_fontNumber = 0;
    Font m_font;
    QByteArray m_fontName;

    QList<QColor> m_colors;
    int m_rgb[3] = {0, 0, 0};
    bool m_colorGiven = false;

    QList<Field> m_fields;
};
