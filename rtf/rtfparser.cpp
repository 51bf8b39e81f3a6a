/*
 * Turns RTF tokens into formatted text for a document builder. One loop pulls the tokens, and the
 * destination of the innermost group decides whether a token becomes text, part of a font or
 * colour table, a field instruction or nothing. Text waits in two buffers, raw bytes until their
 * code page can decode them and decoded characters until the format changes, so bytes are flushed
 * before text and both before a paragraph ends. Notes go to a second builder, whose document is
 * added after the finished body.
 */
#include "rtf/rtfparser.h"

#include "rtf/rtfcontrolwords.h"
#include "rtf/rtftokenizer.h"

#include <QTextDocument>

namespace {

// Indents and spaces beyond 22 inches are no layout anyone means; the bound keeps the
// layout sane for hostile input.
constexpr int maxTwips = 31680;

int clampTwips(int twips)
{
    return qBound(-maxTwips, twips, maxTwips);
}

// Twips at the 96 pixels per inch Qt's text layout takes as its unit.
qreal twipsToPixels(int twips)
{
    // An inch is 1440 twips or 96 pixels, hence 15 twips to a pixel: an indent of 720 becomes 48.
    return twips / 15.0;
}

// A bare \b or \b1 switches on, \b0 switches off.
bool switchedOn(const RtfToken &token)
{
    return !token.hasParameter || token.parameter != 0;
}

// The target of a HYPERLINK field instruction: HYPERLINK "url" [\l "anchor"] [\o "tip"].
QString hyperlinkTarget(const QString &instruction)
{
    QStringList words;
    // Runs in step with words. It tells a quoted text that begins with a backslash from a real
    // switch.
    QList<bool> quoted;
    qsizetype i = 0;
    const qsizetype n = instruction.size();
    while (i < n) {
        while (i < n && instruction[i].isSpace())
            ++i;
        if (i >= n)
            break;
        if (instruction[i] == u'"') {
            // A missing closing quote lets the word run to the end; i then passes n and the loop
            // stops.
            const qsizetype end = instruction.indexOf(u'"', i + 1);
            const qsizetype stop = end < 0 ? n : end;
            words += instruction.mid(i + 1, stop - i - 1);
            quoted += true;
            i = stop + 1;
        } else {
            const qsizetype start = i;
            while (i < n && !instruction[i].isSpace())
                ++i;
            words += instruction.mid(start, i - start);
            quoted += false;
        }
    }
    // An empty result means the field is no hyperlink, and its result is then shown as ordinary
    // text.
    if (words.isEmpty() || quoted[0] ||
        words[0].compare(QLatin1String("HYPERLINK"), Qt::CaseInsensitive) != 0)
        return {};
    QString url;
    QString anchor;
    for (qsizetype w = 1; w < words.size(); ++w) {
        const bool isSwitch = !quoted[w] && words[w].startsWith(u'\\');
        if (!isSwitch) {
            // The first word that is neither a switch nor a switch's argument is the address;
            // later ones are ignored.
            if (url.isEmpty())
                url = words[w];
            continue;
        }
        // The argument of these switches is stepped over below. Otherwise the tip in HYPERLINK \o
        // "tip" "a.htm" would be taken for the address.
        const bool takesArgument = words[w] == QLatin1String("\\l") ||
                                   words[w] == QLatin1String("\\o") ||
                                   words[w] == QLatin1String("\\t");
        if (takesArgument && w + 1 < words.size()) {
            if (words[w] == QLatin1String("\\l"))
                anchor = words[w + 1];
            ++w;
        }
    }
    // An address a.htm with anchor top gives a.htm#top; an anchor alone gives #top, a place in the
    // same document.
    return anchor.isEmpty() ? url : url + u'#' + anchor;
}

QFont::StyleHint styleHint(RtfWord word)
{
    switch (word) {
    case RtfWord::FontFamilyRoman:
        return QFont::Serif;
    case RtfWord::FontFamilySwiss:
        return QFont::SansSerif;
    case RtfWord::FontFamilyModern:
        return QFont::TypeWriter;
    case RtfWord::FontFamilyScript:
        return QFont::Cursive;
    case RtfWord::FontFamilyDecor:
        return QFont::Decorative;
    default:
        return QFont::AnyStyle;
    }
}

} // namespace

RtfParser::RtfParser(QTextDocument *document) : m_builder(document) {}

// Fails on a wrong beginning or on groups nested too deep; in the second case the document may
// already hold some text. Missing closing braces are no error. m_done and the tables are not reset
// here, so one parser serves one document.
bool RtfParser::parse(QByteArrayView rtf, QString *error)
{
    RtfTokenizer tokenizer(rtf);
    const RtfToken open = tokenizer.next();
    const RtfToken header = tokenizer.next();
    if (open.kind != RtfToken::GroupStart || header.kind != RtfToken::ControlWord ||
        header.name != "rtf") {
        *error = QStringLiteral("not an RTF document");
        return false;
    }
    // The state of the outermost group, whose brace was consumed above. groupEnd() leaves it on
    // the stack, so state() still has an entry after the loop.
    m_stack.append(GroupState());

    while (!m_done) {
        RtfToken token = tokenizer.next();
        if (token.kind == RtfToken::End)
            break;
        if (m_fallbackToSkip > 0) {
            // The characters that follow \u stand in for it in older readers; a group
            // boundary ends them early.
            if (token.kind == RtfToken::Text) {
                const qsizetype dropped = qMin<qsizetype>(m_fallbackToSkip, token.data.size());
                m_fallbackToSkip -= int(dropped);
                token.data = token.data.sliced(dropped);
                if (token.data.isEmpty())
                    continue;
            } else if (token.kind != RtfToken::GroupStart && token.kind != RtfToken::GroupEnd) {
                // Any other token, such as a \'xx byte or a control word, counts as one character
                // and is dropped without being acted on.
                --m_fallbackToSkip;
                continue;
            } else {
                m_fallbackToSkip = 0;
            }
        }
        // Text and hex bytes gather in one buffer because a multibyte character may be split
        // between them. Before any other token acts they are decoded, while the current group
        // still has the format they were written in.
        if (token.kind != RtfToken::Text && token.kind != RtfToken::HexByte)
            flushBytes();
        switch (token.kind) {
        case RtfToken::GroupStart:
            // Tested before the push, so the stack, outermost group included, does not grow past
            // maxGroupDepth.
            if (m_stack.size() >= maxGroupDepth) {
                *error = QStringLiteral("groups nested deeper than %1").arg(maxGroupDepth);
                return false;
            }
            groupStart();
            break;
        case RtfToken::GroupEnd:
            groupEnd();
            break;
        case RtfToken::ControlWord:
            controlWord(token);
            break;
        case RtfToken::ControlSymbol:
            controlSymbol(token.symbol);
            break;
        case RtfToken::HexByte:
            byte(token.byte);
            break;
        case RtfToken::Text:
            text(token.data);
            break;
        case RtfToken::Binary: // pictures and objects, shown by nothing here
        case RtfToken::End:
            break;
        }
        if (token.kind != RtfToken::ControlSymbol || token.symbol != '*')
            m_ignorable = false; // \* speaks only for the control word right after it
    }
    // A document cut short keeps what was read up to the cut.
    flushBytes();
    // A note still open at the end is closed first, so that its last paragraph gets its format and
    // m_out points to the body again before the notes builder goes.
    if (m_footnoteDepth)
        endFootnote();
    flushText();
    m_builder.finish(blockFormat(state().para));
    if (m_notes) {
        m_notes.reset(); // closes its edit block
        m_builder.appendNotes(*m_notesDocument);
    }
    return true;
}

void RtfParser::groupStart()
{
    // The inner group inherits everything, destination included: a group inside a skipped one is
    // skipped too, and its own changes vanish when it closes.
    GroupState inner = state();
    m_stack.append(inner);
}

void RtfParser::groupEnd()
{
    const Destination closing = state().destination;
    if (closing == Destination::FontTable && !m_fontName.isEmpty())
        commitFont(); // an entry whose name lacks the closing semicolon
    if (m_stack.size() == 1) {
        m_done = true; // the outermost group: anything after it is not part of the document
        return;
    }
    // Done before the pop, because the note's last paragraph takes its format from the state of
    // the closing group.
    if (m_footnoteDepth == m_stack.size())
        endFootnote();
    m_stack.removeLast();
    // A field lives as long as the group that held \field. With depth 3 it outlasts its
    // instruction and result groups at depth 4 and goes when the stack shrinks to 2.
    while (!m_fields.isEmpty() && m_fields.last().depth > m_stack.size())
        m_fields.removeLast();
}

void RtfParser::controlWord(const RtfToken &token)
{
    const auto [word, symbol] = rtfWord(token.name);
    GroupState &s = state();
    if (s.destination == Destination::Skip) {
        if (word == RtfWord::UnicodeDestination && s.inUnicodePair) {
            s.destination = Destination::Text;
            s.inUnicodePair = false;
        }
        return;
    }
    if (word == RtfWord::Unicode) {
        if (token.hasParameter) {
            // Parameters above 32767 are written as negative numbers.
            const int value = token.parameter < 0 ? token.parameter + 65536 : token.parameter;
            const char16_t unit = value >= 0 && value <= 0xffff ? char16_t(value) : u'\ufffd';
            if (s.destination == Destination::Text)
                appendChar(unit);
            else if (s.destination == Destination::FieldInstruction)
                appendInstruction(QString(QChar(unit)));
        }
        m_fallbackToSkip = s.unicodeSkip;
        return;
    }
    if (word == RtfWord::UnicodeSkip) {
        s.unicodeSkip = token.hasParameter ? qMax(0, token.parameter) : 1;
        return;
    }
    // \* marks a destination a reader may pass over; these are the ones read here.
    if (m_ignorable && word != RtfWord::FieldInstruction && word != RtfWord::UnicodeDestination &&
        word != RtfWord::Footnote && word != RtfWord::NestedTableProperties) {
        // The rest of this group is passed over, up to its closing brace.
        s.destination = Destination::Skip;
        return;
    }
    switch (s.destination) {
    case Destination::Text:
        textWord(word, symbol, token);
        break;
    case Destination::FontTable:
        fontTableWord(word, token);
        break;
    case Destination::ColorTable:
        if (word == RtfWord::Red || word == RtfWord::Green || word == RtfWord::Blue) {
            const int index = word == RtfWord::Red ? 0 : word == RtfWord::Green ? 1 : 2;
            m_rgb[index] = qBound(0, token.parameter, 255);
            // Tells an explicit black, \red0\green0\blue0, from an entry without components.
            m_colorGiven = true;
        }
        break;
    case Destination::NestedTableProperties:
        if (word == RtfWord::NestedRow)
            endRow();
        break;
    case Destination::FieldInstruction:
    case Destination::Skip:
        break;
    }
}

// Formatting words change the state of the current group and end with it. Code page, default font
// and the tables belong to the whole document.
void RtfParser::textWord(RtfWord word, char16_t symbol, const RtfToken &token)
{
    GroupState &s = state();
    CharProps &c = s.chars;
    ParaProps &p = s.para;
    const int value = token.parameter;
    switch (word) {
    // These four and \ansicpg choose the code page for text whose font names none of its own.
    case RtfWord::Ansi:
        m_documentCodepage = 1252;
        break;
    case RtfWord::Mac:
        m_documentCodepage = 10000;
        break;
    case RtfWord::Pc:
        m_documentCodepage = 437;
        break;
    case RtfWord::Pca:
        m_documentCodepage = 850;
        break;
    case RtfWord::AnsiCodepage:
        if (token.hasParameter)
            m_documentCodepage = value;
        break;
    case RtfWord::DefaultFont:
        m_defaultFont = value;
        // Also set for the current group, so that text before the first \f has this font.
        c.font = value;
        break;
    case RtfWord::UnicodePair:
        s.destination = Destination::Skip; // its first part repeats the \ud part in 8 bits
        s.inUnicodePair = true;
        break;
    case RtfWord::FontTable:
        s.destination = Destination::FontTable;
        break;
    case RtfWord::ColorTable:
        s.destination = Destination::ColorTable;
        m_colors.clear();
        m_colorGiven = false;
        break;
    case RtfWord::Field:
        m_fields.append(Field{m_stack.size(), {}, false, {}});
        break;
    case RtfWord::FieldInstruction:
        // An instruction outside any field has nowhere to be kept.
        s.destination = m_fields.isEmpty() ? Destination::Skip : Destination::FieldInstruction;
        break;
    case RtfWord::FieldResult:
        if (!m_fields.isEmpty()) {
            Field &field = m_fields.last();
            if (!field.hasResult) { // read the instruction once, whatever follows
                field.link = hyperlinkTarget(field.instruction);
                field.hasResult = true;
            }
            // Kept among the character properties, so groups inside the result inherit the link
            // and it ends with the result's group.
            if (!field.link.isEmpty())
                c.link = field.link;
        }
        break;
    case RtfWord::SkippedDestination:
        s.destination = Destination::Skip;
        break;
    case RtfWord::Footnote:
        startFootnote();
        break;
    case RtfWord::FootnoteNumber:
        footnoteNumber();
        break;
    case RtfWord::NestedTableProperties:
        s.destination = Destination::NestedTableProperties;
        break;

    // The link comes from the surrounding field and not from formatting, so it survives; otherwise
    // \plain inside a field result would cut the link short.
    case RtfWord::Plain: {
        const QString link = c.link;
        c = CharProps();
        c.font = m_defaultFont;
        c.link = link;
        break;
    }
    case RtfWord::Bold:
        c.bold = switchedOn(token);
        break;
    case RtfWord::Italic:
        c.italic = switchedOn(token);
        break;
    case RtfWord::Underline:
        c.underline = switchedOn(token);
        break;
    case RtfWord::UnderlineNone:
        c.underline = false;
        break;
    case RtfWord::Strike:
        c.strike = switchedOn(token);
        break;
    case RtfWord::Hidden:
        c.hidden = switchedOn(token);
        break;
    case RtfWord::Superscript:
        c.vertical = QTextCharFormat::AlignSuperScript;
        break;
    case RtfWord::Subscript:
        c.vertical = QTextCharFormat::AlignSubScript;
        break;
    case RtfWord::NoSuperSub:
        c.vertical = QTextCharFormat::AlignNormal;
        break;
    case RtfWord::FontSize: // half points, kept between 1 and 1000 points
        // \fs24 is 12 points, \fs5000 is cut to 2000 half points, and a missing, zero or negative
        // size means 24.
        c.halfPoints = token.hasParameter && value > 0 ? qMin(value, 2000) : 24;
        c.halfPoints = qMax(c.halfPoints, 2);
        break;
    case RtfWord::Color:
        // Stored unchecked, since charFormat() tests the number against the colour table when the
        // text is written.
        c.color = value;
        break;
    case RtfWord::Font:
        c.font = value;
        break;

    case RtfWord::ParagraphDefaults:
        p = ParaProps();
        break;
    case RtfWord::AlignLeft:
        p.alignment = Qt::AlignLeft;
        break;
    case RtfWord::AlignCenter:
        p.alignment = Qt::AlignHCenter;
        break;
    case RtfWord::AlignRight:
        p.alignment = Qt::AlignRight;
        break;
    case RtfWord::AlignJustify:
        p.alignment = Qt::AlignJustify;
        break;
    case RtfWord::LeftIndent:
        p.leftIndent = clampTwips(value);
        break;
    case RtfWord::RightIndent:
        p.rightIndent = clampTwips(value);
        break;
    case RtfWord::FirstLineIndent:
        p.firstIndent = clampTwips(value);
        break;
    case RtfWord::SpaceBefore:
        // Negative space becomes none at once, while indents keep their sign: a negative
        // first-line indent means a hanging line, settled in blockFormat().
        p.spaceBefore = qMax(0, clampTwips(value));
        break;
    case RtfWord::SpaceAfter:
        p.spaceAfter = qMax(0, clampTwips(value));
        break;

    case RtfWord::Paragraph:
        endParagraph();
        break;
    case RtfWord::SectionBreak: // on screen only a paragraph end, and never a second one
    case RtfWord::NestedRow:
        endRow();
        break;
    case RtfWord::Symbol:
        appendChar(symbol);
        break;
    default:
        break;
    }
}

void RtfParser::fontTableWord(RtfWord word, const RtfToken &token)
{
    switch (word) {
    case RtfWord::Font:
        // A table may list its fonts without a group for each, so a new number also closes an
        // entry still open.
        if (!m_fontName.isEmpty())
            commitFont();
        m_fontNumber = token.parameter;
        // Starts clean, so that the code page and style hint of the previous entry do not carry
        // over.
        m_font = Font();
        break;
    case RtfWord::FontCharset:
        m_font.codepage = RtfTextDecoder::codepageForCharset(token.parameter);
        break;
    case RtfWord::FontCodepage:
        m_font.codepage = token.parameter;
        break;
    case RtfWord::FontFamilyNil:
    case RtfWord::FontFamilyRoman:
    case RtfWord::FontFamilySwiss:
    case RtfWord::FontFamilyModern:
    case RtfWord::FontFamilyScript:
    case RtfWord::FontFamilyDecor:
    case RtfWord::FontFamilyTech:
    case RtfWord::FontFamilyBidi:
        m_font.hint = styleHint(word);
        break;
    default:
        break;
    }
}

void RtfParser::controlSymbol(char symbol)
{
    if (symbol == '*') {
        m_ignorable = true;
        return;
    }
    if (state().destination == Destination::FieldInstruction) {
        // A switch's backslash is written doubled in RTF: it arrives here as a symbol and the
        // letter follows as text, so hyperlinkTarget() sees \l.
        if (symbol == '\\' || symbol == '{' || symbol == '}')
            appendInstruction(QString(QLatin1Char(symbol)));
        return;
    }
    if (state().destination != Destination::Text)
        return;
    switch (symbol) {
    case '\\':
    case '{':
    case '}':
        appendChar(char16_t(symbol));
        break;
    case '~':
        appendChar(u'\u00a0');
        break; // no-break space
    case '-':
        appendChar(u'\u00ad');
        break; // optional hyphen
    case '_':
        appendChar(u'\u2011');
        break; // no-break hyphen
    case '\n':
        endParagraph();
        break; // a backslash before a line break is \par
    default:
        break; // index and formula marks: nothing to show
    }
}

void RtfParser::text(QByteArrayView bytes)
{
    switch (state().destination) {
    case Destination::Text:
        for (const char b : bytes) {
            // A raw tab counts as a character of the text. Other bytes below 0x20, line breaks
            // among them, are dropped.
            if (b == '\t') {
                flushBytes();
                appendChar(u'\t');
            } else if (uchar(b) >= 0x20) {
                byte(uchar(b));
            }
        }
        break;
    case Destination::FontTable:
        for (const char b : bytes) {
            if (b == ';')
                commitFont();
            else
                m_fontName += b;
        }
        break;
    case Destination::ColorTable:
        for (const char b : bytes) {
            if (b == ';')
                commitColor();
        }
        break;
    case Destination::FieldInstruction:
        // An instruction is decoded with the document's code page, whatever font is current.
        appendInstruction(m_decoder.decode(m_documentCodepage, bytes));
        break;
    case Destination::NestedTableProperties:
    case Destination::Skip:
        break;
    }
}

void RtfParser::byte(uchar value)
{
    switch (state().destination) {
    case Destination::Text: {
        const int page = codepage();
        // The buffer holds bytes of one code page, so a change of page decodes the waiting ones
        // first.
        if (!m_bytes.isEmpty() && page != m_bytesCodepage)
            flushBytes();
        m_bytesCodepage = page;
        m_bytes += char(value);
        break;
    }
    case Destination::FontTable:
        // Gathered undecoded, since the code page for the name is settled in commitFont().
        m_fontName += char(value);
        break;
    case Destination::FieldInstruction:
        appendInstruction(m_decoder.decode(
            m_documentCodepage, QByteArrayView(reinterpret_cast<const char *>(&value), 1)));
        break;
    case Destination::ColorTable:
    case Destination::NestedTableProperties:
    case Destination::Skip:
        break;
    }
}

void RtfParser::appendInstruction(const QString &text)
{
    // Once the result has begun the link is already worked out, and further instruction text is
    // ignored.
    if (!m_fields.isEmpty() && !m_fields.last().hasResult)
        m_fields.last().instruction += text;
}

void RtfParser::appendChar(char16_t c)
{
    // Waiting bytes stand earlier in the text, so they must be decoded before the new character is
    // added.
    flushBytes();
    appendString(QString(QChar(c)));
}

void RtfParser::appendString(const QString &text)
{
    appendString(text, state().chars);
}

void RtfParser::appendString(const QString &text, const CharProps &props)
{
    // Hidden text is dropped here, before the buffer, so it does not count as paragraph text in
    // endRow().
    if (props.hidden)
        return;
    // The buffer holds one format at a time. Pieces with equal properties join into one run, even
    // across groups.
    if (!m_text.isEmpty() && !(props == m_textProps))
        flushText();
    m_textProps = props;
    m_text += text;
}

void RtfParser::flushBytes()
{
    if (m_bytes.isEmpty())
        return;
    // Uses the page noted when the bytes were gathered, not the one in force now.
    const QString decoded = m_decoder.decode(m_bytesCodepage, m_bytes);
    m_bytes.clear();
    appendString(decoded);
}

void RtfParser::flushText()
{
    if (m_text.isEmpty())
        return;
    m_out->appendText(m_text, charFormat(m_textProps));
    m_text.clear();
}

void RtfParser::endParagraph()
{
    flushBytes();
    flushText();
    m_out->endParagraph(blockFormat(state().para), charFormat(state().chars));
}

// A table row, nested or not, ends the paragraph that holds its cells.
void RtfParser::endRow()
{
    // An empty row or a second break in a row adds no empty paragraph. Bytes need no test, as they
    // were flushed before any caller gets here.
    if (!m_text.isEmpty() || m_out->paragraphHasText())
        endParagraph();
}

void RtfParser::startFootnote()
{
    if (m_footnoteDepth) {
        state().destination = Destination::Skip; // a note inside a note has no place
        return;
    }
    flushText(); // the body's text so far stays in the body
    if (!m_notes) {
        m_notesDocument = std::make_unique<QTextDocument>();
        m_notesDocument->setUndoRedoEnabled(false);
        m_notes = std::make_unique<RtfDocumentBuilder>(m_notesDocument.get());
    }
    m_out = m_notes.get();
    // Remembers the group that holds \footnote; groupEnd() ends the note when the stack is back at
    // this size.
    m_footnoteDepth = m_stack.size();
    ++m_footnoteCount;
}

// Every note is a paragraph of its own, even where its text ends without \par.
void RtfParser::endFootnote()
{
    // Must come before m_out changes, or the note's last text would land in the body.
    endRow();
    m_out = &m_builder;
    m_footnoteDepth = 0;
}

void RtfParser::footnoteNumber()
{
    // The count grows when a note starts. Before the first note it is 0, so the mark in the body
    // shows 1; inside that note it is 1 and the number shown is again 1.
    if (m_footnoteDepth) {
        appendString(QString::number(m_footnoteCount));
        return;
    }
    // The reference mark belongs to the note that follows it.
    CharProps mark = state().chars;
    mark.vertical = QTextCharFormat::AlignSuperScript;
    appendString(QString::number(m_footnoteCount + 1), mark);
}

void RtfParser::commitFont()
{
    // A code page of 0 means the entry named none.
    const int page = m_font.codepage ? m_font.codepage : m_documentCodepage;
    m_font.name = m_decoder.decode(page, m_fontName).trimmed();
    m_fonts.insert(m_fontNumber, m_font);
    m_fontName.clear();
}

// The table ";\red255\green0\blue0;" gives colour 0 as automatic and colour 1 as red.
void RtfParser::commitColor()
{
    // An entry without components is the automatic colour (usually the first one).
    m_colors.append(m_colorGiven ? QColor(m_rgb[0], m_rgb[1], m_rgb[2]) : QColor());
    m_rgb[0] = m_rgb[1] = m_rgb[2] = 0;
    m_colorGiven = false;
}

int RtfParser::codepage() const
{
    const auto font = m_fonts.constFind(m_stack.last().chars.font);
    // A font that is not in the table, or has no page of its own, falls back to the document's
    // page.
    if (font != m_fonts.constEnd() && font->codepage)
        return font->codepage;
    return m_documentCodepage;
}

QTextCharFormat RtfParser::charFormat(const CharProps &props) const
{
    QTextCharFormat format;
    format.setFontWeight(props.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(props.italic);
    format.setFontUnderline(props.underline);
    format.setFontStrikeOut(props.strike);
    format.setFontPointSize(props.halfPoints / 2.0);
    // A number outside the table or an automatic colour sets nothing, which leaves the text in the
    // viewer's default colour.
    if (props.color >= 0 && props.color < m_colors.size() && m_colors[props.color].isValid())
        format.setForeground(m_colors[props.color]);
    const auto font = m_fonts.constFind(props.font);
    if (font != m_fonts.constEnd() && !font->name.isEmpty()) {
        format.setFontFamilies(QStringList{font->name});
        format.setFontStyleHint(font->hint);
    }
    if (props.vertical != QTextCharFormat::AlignNormal)
        format.setVerticalAlignment(props.vertical);
    if (!props.link.isEmpty()) {
        format.setAnchor(true);
        format.setAnchorHref(props.link);
    }
    return format;
}

QTextBlockFormat RtfParser::blockFormat(const ParaProps &props)
{
    QTextBlockFormat format;
    format.setAlignment(props.alignment);
    // Text does not start left of the page: a hanging first line goes back at most to it.
    const int left = qMax(0, props.leftIndent);
    format.setLeftMargin(twipsToPixels(left));
    format.setRightMargin(twipsToPixels(qMax(0, props.rightIndent)));
    // With a left indent of 720 and a first line of -360, the margin is 48 pixels, the line starts
    // 24 back from it and the tab stop lies 24 after that start, on the margin. With a left indent
    // of 200, -360 is limited to -200.
    const int first = qMax(props.firstIndent, -left);
    format.setTextIndent(twipsToPixels(first));
    // As in word processors, the tab after a list item's number on a hanging first line
    // goes to the paragraph's indent. Qt measures tab positions from where the first line
    // starts.
    if (first < 0)
        format.setTabPositions({QTextOption::Tab(twipsToPixels(-first), QTextOption::LeftTab)});
    format.setTopMargin(twipsToPixels(props.spaceBefore));
    format.setBottomMargin(twipsToPixels(props.spaceAfter));
    return format;
}
