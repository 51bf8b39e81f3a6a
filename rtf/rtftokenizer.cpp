/*
 * Splits RTF bytes into tokens, one per call of next(), with a read position that only moves
 * forward. next() consumes the backslash and picks the kind of escape; controlWord() then starts
 * at the first letter, hexByte() just after the apostrophe. At the end of the input next() returns
 * a token left in its default state. Group nesting is not checked here.
 */
#include "rtf/rtftokenizer.h"

#include <limits>

namespace {

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool isTextByte(char c)
{
    return c != '{' && c != '}' && c != '\\' && c != '\r' && c != '\n';
}

} // namespace

RtfToken RtfTokenizer::next()
{
    RtfToken token;
    while (m_pos < m_data.size()) {
        const char c = m_data[m_pos];
        if (c == '\r' || c == '\n') { // line breaks in the stream carry no meaning
            ++m_pos;
            continue;
        }
        if (c == '{' || c == '}') {
            ++m_pos;
            token.kind = c == '{' ? RtfToken::GroupStart : RtfToken::GroupEnd;
            return token;
        }
        if (c == '\\') {
            ++m_pos;
            if (m_pos >= m_data.size())
                return token; // a lone backslash at the very end
            const char s = m_data[m_pos];
            if (isLetter(s))
                return controlWord();
            ++m_pos;
            if (s == '\'')
                return hexByte();
            token.kind = RtfToken::ControlSymbol;
            // A backslash before a line break is a symbol of its own, reported as '\n' for either
            // ending. With CR LF, the LF left over is dropped by the loop's line break test, so
            // only one symbol results.
            token.symbol = s == '\r' ? '\n' : s;
            return token;
        }
        const qsizetype start = m_pos;
        while (m_pos < m_data.size() && isTextByte(m_data[m_pos]))
            ++m_pos;
        token.kind = RtfToken::Text;
        token.data = m_data.sliced(start, m_pos - start);
        return token;
    }
    return token;
}

RtfToken RtfTokenizer::controlWord()
{
    RtfToken token;
    token.kind = RtfToken::ControlWord;
    const qsizetype start = m_pos;
    while (m_pos < m_data.size() && isLetter(m_data[m_pos]))
        ++m_pos;
    token.name = m_data.sliced(start, m_pos - start);

    bool negative = false;
    // A minus counts as a sign only before a digit: \li-720 gives -720, while \b-x gives \b and
    // leaves "-x" as text.
    if (m_pos + 1 < m_data.size() && m_data[m_pos] == '-' && isDigit(m_data[m_pos + 1])) {
        negative = true;
        ++m_pos;
    }
    if (m_pos < m_data.size() && isDigit(m_data[m_pos])) {
        // Real parameters have at most ten digits; longer ones saturate instead of
        // overflowing, and all their digits are still consumed.
        constexpr long long limit = std::numeric_limits<int>::max();
        long long value = 0;
        while (m_pos < m_data.size() && isDigit(m_data[m_pos])) {
            // Testing before multiplying keeps value within about ten times the int limit, which
            // long long holds. For 99999999999 it stops growing at the tenth digit.
            if (value <= limit)
                value = value * 10 + (m_data[m_pos] - '0');
            ++m_pos;
        }
        // The negative limit is one larger, so that negating it gives exactly the smallest int.
        if (value > limit)
            value = negative ? limit + 1 : limit;
        token.hasParameter = true;
        token.parameter = int(negative ? -value : value);
    }
    // Only one space is taken; a second one is document text.
    if (m_pos < m_data.size() && m_data[m_pos] == ' ')
        ++m_pos; // the delimiting space belongs to the control word

    // This must follow the removal of the delimiter, which would otherwise count as the first raw
    // byte. Stepping over the data keeps braces and backslashes inside it from being read as
    // markup.
    if (token.name == "bin") {
        // \binN is followed by N raw bytes; never more than the input still holds.
        const qsizetype length = token.hasParameter && token.parameter > 0
                                     ? qMin<qsizetype>(token.parameter, m_data.size() - m_pos)
                                     : 0;
        token.kind = RtfToken::Binary;
        token.data = m_data.sliced(m_pos, length);
        m_pos += length;
    }
    return token;
}

RtfToken RtfTokenizer::hexByte()
{
    RtfToken token;
    int value = 0;
    int digits = 0;
    // Stops after two digits or at the first other character: \'e9 gives 14 * 16 + 9 = 233, and
    // \'4g gives 4 with "g" left as text.
    while (digits < 2 && m_pos < m_data.size() && hexValue(m_data[m_pos]) >= 0) {
        value = value * 16 + hexValue(m_data[m_pos]);
        ++m_pos;
        ++digits;
    }
    if (digits == 0) { // \' without hex digits: a symbol that shows nothing
        token.kind = RtfToken::ControlSymbol;
        token.symbol = '\'';
        return token;
    }
    token.kind = RtfToken::HexByte;
    token.byte = uchar(value);
    return token;
}
