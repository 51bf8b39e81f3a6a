#include "cli/shellquoting.h"

#include <QChar>

#include <optional>
#include <vector>

namespace {

// One character of the name, or one or more bytes that are written escaped.
struct Piece {
    char32_t character = 0;
    QByteArray escaped; // the bytes of an escaped piece; empty for a character
};

// The code point of the UTF-8 sequence at bytes[at], and its length; none where it is not
// a well-formed sequence (a stray byte, one cut short, an overlong form, a surrogate).
std::optional<std::pair<char32_t, qsizetype>> utf8At(QByteArrayView bytes, qsizetype at)
{
    const auto lead = static_cast<unsigned char>(bytes[at]);
    qsizetype length = 0;
    char32_t code = 0;
    char32_t least = 0;
    if (lead < 0x80)
        return std::pair<char32_t, qsizetype>{lead, 1};
    if ((lead & 0xe0) == 0xc0) {
        length = 2, code = lead & 0x1f, least = 0x80;
    } else if ((lead & 0xf0) == 0xe0) {
        length = 3, code = lead & 0x0f, least = 0x800;
    } else if ((lead & 0xf8) == 0xf0) {
        length = 4, code = lead & 0x07, least = 0x10000;
    } else {
        return std::nullopt;
    }
    if (at + length > bytes.size())
        return std::nullopt;
    for (qsizetype i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(bytes[at + i]);
        if ((next & 0xc0) != 0x80)
            return std::nullopt;
        code = (code << 6) | (next & 0x3f);
    }
    if (code < least || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
        return std::nullopt;
    return std::pair<char32_t, qsizetype>{code, length};
}

// What the C library's iswprint() leaves out: controls, the line and paragraph
// separators, and code points no character is assigned to.
bool prints(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_NotAssigned:
    case QChar::Other_Surrogate:
        return false;
    default:
        return true;
    }
}

std::vector<Piece> piecesOf(QByteArrayView bytes)
{
    std::vector<Piece> pieces;
    for (qsizetype at = 0; at < bytes.size();) {
        const auto decoded = utf8At(bytes, at);
        if (decoded && prints(decoded->first)) {
            pieces.push_back({decoded->first, {}});
            at += decoded->second;
            continue;
        }
        const qsizetype length = decoded ? decoded->second : 1;
        pieces.push_back({0, QByteArray(bytes.sliced(at, length).data(), length)});
        at += length;
    }
    return pieces;
}

// The characters that mean something to the shell wherever they stand.
bool isShellSpecial(char32_t c)
{
    return c < 0x80 && QByteArrayView(" !\"$&'()*;<=>?[\\^`|").contains(char(c));
}

// The characters a double-quoted text would have to escape, or that expand there.
bool breaksDoubleQuotes(char32_t c)
{
    return c < 0x80 && QByteArrayView("!\"$&()*;<=>?[\\^`|").contains(char(c));
}

void appendEscaped(QString &out, const QByteArray &bytes)
{
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        static constexpr char letters[] = "abtnvfr"; // \a (7) to \r (13)
        out += QLatin1Char('\\');
        if (b >= 7 && b <= 13)
            out += QLatin1Char(letters[b - 7]);
        else
            out += QStringLiteral("%1").arg(b, 3, 8, QLatin1Char('0'));
    }
}

} // namespace

namespace {

// The common name, valid UTF-8 that prints and holds no quote: as it stands, or in single
// quotes where a character means something to the shell; in UTF-8. None for any other
// name, which takes the long way below.
std::optional<QByteArray> quotedSimply(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return std::nullopt;
    bool special = false;
    for (qsizetype at = 0; at < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[at]);
        if (b < 0x80) {
            if (b < 0x20 || b == 0x7f || b == '\'')
                return std::nullopt;
            special = special || isShellSpecial(b);
            ++at;
            continue;
        }
        const auto decoded = utf8At(bytes, at);
        if (!decoded || !prints(decoded->first))
            return std::nullopt;
        at += decoded->second;
    }
    const char first = bytes.front();
    special = special || first == '#' || first == '~' ||
              (bytes.size() == 1 && (first == '{' || first == '}'));
    if (!special)
        return bytes.toByteArray();
    QByteArray quoted;
    quoted.reserve(bytes.size() + 2);
    return quoted.append('\'').append(bytes).append('\'');
}

} // namespace

QByteArray shellQuotedUtf8(QByteArrayView bytes)
{
    if (std::optional<QByteArray> simple = quotedSimply(bytes))
        return std::move(*simple);
    return shellQuoted(bytes).toUtf8();
}

QString shellQuoted(QByteArrayView bytes)
{
    if (std::optional<QByteArray> simple = quotedSimply(bytes))
        return QString::fromUtf8(*simple);
    const std::vector<Piece> pieces = piecesOf(bytes);
    bool quote = pieces.empty();
    bool singleQuote = false;
    bool doubleQuotable = true;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const Piece &piece = pieces[i];
        if (!piece.escaped.isEmpty()) {
            quote = true;
            doubleQuotable = false;
            continue;
        }
        const char32_t c = piece.character;
        quote = quote || isShellSpecial(c) || (i == 0 && (c == U'#' || c == U'~')) ||
                (pieces.size() == 1 && (c == U'{' || c == U'}'));
        singleQuote = singleQuote || c == U'\'';
        doubleQuotable = doubleQuotable && !breaksDoubleQuotes(c);
    }
    const auto append = [](QString &out, char32_t c) { out += QString::fromUcs4(&c, 1); };
    QString out;
    if (!quote) {
        for (const Piece &piece : pieces)
            append(out, piece.character);
        return out;
    }
    if (singleQuote && doubleQuotable) {
        out += QLatin1Char('"');
        for (const Piece &piece : pieces)
            append(out, piece.character);
        return out + QLatin1Char('"');
    }
    // Within single quotes; an escaped run closes them and opens $'...', which the next
    // character closes again ("''" reopens the plain quotes), or a quote ends as '\''.
    out += QLatin1Char('\'');
    bool inEscapes = false;
    for (const Piece &piece : pieces) {
        if (!piece.escaped.isEmpty()) {
            if (!inEscapes)
                out += QLatin1String("'$'");
            inEscapes = true;
            appendEscaped(out, piece.escaped);
        } else if (piece.character == U'\'') {
            out += QLatin1String("'\\''");
            inEscapes = false;
        } else {
            if (inEscapes)
                out += QLatin1String("''");
            inEscapes = false;
            append(out, piece.character);
        }
    }
    return out + QLatin1Char('\'');
}
