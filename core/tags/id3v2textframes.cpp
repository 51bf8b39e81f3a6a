#include "core/tags/id3v2textframes.h"

#include "core/tags/id3v2framewalk.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <array>
#include <climits>
#include <taglib/id3v1genres.h>

namespace {

using Id3v2::cut;

// The text encodings of a frame, by the byte that begins its data.
enum Encoding : uchar { Latin1 = 0, Utf16 = 1, Utf16BigEndian = 2, Utf8 = 3 };

constexpr ushort byteOrderMark = 0xfeff;
constexpr ushort swappedByteOrderMark = 0xfffe;

// A value's text: its 16-bit units as TagLib holds them, or nothing where TagLib's reading
// of it fails (UTF-8 it does not take): an empty string.
using Units = QString;

// UTF-8 as TagLib's converter takes it: each character in its shortest form, no surrogate
// halves, nothing past U+10FFFF.
bool isStrictUtf8(QByteArrayView bytes)
{
    const auto trail = [&](qsizetype at) {
        return at < bytes.size() && (uchar(bytes[at]) >> 6) == 2;
    };
    for (qsizetype i = 0; i < bytes.size();) {
        const uchar lead = uchar(bytes[i]);
        int length = 0;
        char32_t code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        if ((lead >> 5) == 0x6) {
            length = 2;
            code = lead & 0x1f;
        } else if ((lead >> 4) == 0xe) {
            length = 3;
            code = lead & 0x0f;
        } else if ((lead >> 3) == 0x1e) {
            length = 4;
            code = lead & 0x07;
        } else {
            return false;
        }
        for (int k = 1; k < length; ++k) {
            if (!trail(i + k))
                return false;
            code = code << 6 | (uchar(bytes[i + k]) & 0x3f);
        }
        const char32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        if (code < least || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            return false;
        i += length;
    }
    return true;
}

// The units as UTF-8, as TagLib's converter gives them; nothing where a surrogate half
// stands alone, which makes TagLib's text empty.
std::optional<QByteArray> strictUtf8(QStringView units)
{
    for (qsizetype i = 0; i < units.size(); ++i) {
        const QChar c = units[i];
        if (c.isHighSurrogate()) {
            if (i + 1 >= units.size() || !units[i + 1].isLowSurrogate())
                return std::nullopt;
            ++i;
        } else if (c.isLowSurrogate()) {
            return std::nullopt;
        }
    }
    return units.toUtf8();
}

// Sixteen-bit units from pairs of bytes, the last odd byte left out; a zero unit ends the
// text, as TagLib ends it there.
Units unitsOf(QByteArrayView bytes, bool bigEndian)
{
    Units units(bytes.size() / 2, Qt::Uninitialized);
    QChar *out = units.data();
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        const uchar a = uchar(bytes[i]);
        const uchar b = uchar(bytes[i + 1]);
        const ushort unit = bigEndian ? ushort(a << 8 | b) : ushort(b << 8 | a);
        if (unit == 0)
            break;
        *out++ = QChar(unit);
    }
    units.truncate(out - units.constData());
    return units;
}

// One value of a Unicode frame as TagLib reads it: UTF-16 led by its byte order mark (an
// empty text where none leads it), UTF-16 of one byte order, or UTF-8.
Units unicodeValue(QByteArrayView bytes, int encoding, bool littleEndian)
{
    switch (encoding) {
    case Utf8:
        return isStrictUtf8(bytes) ? QString::fromUtf8(bytes) : Units();
    case Utf16: {
        if (bytes.size() < 2)
            return Units();
        const ushort mark = ushort(uchar(bytes[1]) << 8 | uchar(bytes[0]));
        if (mark != byteOrderMark && mark != swappedByteOrderMark)
            return Units();
        return unitsOf(bytes.sliced(2), mark == swappedByteOrderMark);
    }
    default:
        return unitsOf(bytes, !littleEndian);
    }
}

// The values of a text frame's data, as TagLib's TextIdentificationFrame splits them.
struct FrameValues {
    int encoding = Latin1;
    QList<Units> values;
};

// The frame's values; nothing for an encoding byte TagLib does not know.
std::optional<FrameValues> valuesOf(QByteArrayView data)
{
    FrameValues frame;
    if (data.size() < 2)
        return frame;
    frame.encoding = uchar(data[0]);
    if (frame.encoding > Utf8)
        return std::nullopt;
    const bool wide = frame.encoding == Utf16 || frame.encoding == Utf16BigEndian;
    const qsizetype align = wide ? 2 : 1;
    // The zero bytes at the end go, as many back as keeps the units whole.
    qsizetype length = data.size() - 1;
    while (length > 0 && data[length] == '\0')
        --length;
    while (length % align != 0)
        ++length;
    const QByteArrayView body = cut(data, 1, std::uint32_t(length));

    // The values between the delimiters (one zero byte, or two at an even place), the first
    // unit of each wide value perhaps a byte order mark.
    QList<QByteArrayView> pieces;
    qsizetype previous = 0;
    const auto delimiterAt = [&](qsizetype at) {
        return body[at] == '\0' && (!wide || body[at + 1] == '\0');
    };
    for (qsizetype at = 0; at + align <= body.size(); at += align) {
        if (!delimiterAt(at))
            continue;
        pieces.append(body.sliced(previous, at - previous));
        previous = at + align;
    }
    if (previous < body.size())
        pieces.append(body.sliced(previous));

    ushort firstMark = 0;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const QByteArrayView piece = pieces.at(i);
        if (piece.isEmpty())
            continue;
        if (frame.encoding == Latin1) {
            frame.values.append(QString::fromLatin1(piece));
            continue;
        }
        int encoding = frame.encoding;
        bool littleEndian = false;
        if (encoding == Utf16) {
            const ushort mark = ushort(Id3v2::bigEndianNumber(piece, 0, 2));
            if (i == 0) {
                firstMark = mark;
            } else if (mark != byteOrderMark && mark != swappedByteOrderMark &&
                       (firstMark == byteOrderMark || firstMark == swappedByteOrderMark)) {
                // A later value without its own mark is read in the first one's order.
                encoding = Utf16BigEndian;
                littleEndian = firstMark == swappedByteOrderMark;
            }
        }
        frame.values.append(unicodeValue(piece, encoding, littleEndian));
    }
    return frame;
}

// The names of TagLib's list of ID3v1 genres, by number.
const std::array<QString, 256> &genreNames()
{
    static const std::array<QString, 256> names = [] {
        std::array<QString, 256> table;
        for (int i = 0; i < 256; ++i) {
            const std::string name = TagLib::ID3v1::genre(i).to8Bit(true);
            table[std::size_t(i)] = QString::fromUtf8(name.data(), qsizetype(name.size()));
        }
        return table;
    }();
    return names;
}

// A genre's code between parentheses as TagLib reads it with wcstol(): blanks, a sign and
// decimal digits that take the whole code, within the range of an int.
struct GenreCode {
    bool sure = true;    // false where the code holds a character beyond ASCII, whose
                         // reading (as a blank) follows the locale
    bool number = false; // the code is a number
    int value = 0;
};

GenreCode genreCode(QStringView code)
{
    if (std::any_of(code.begin(), code.end(), [](QChar c) { return c.unicode() >= 0x80; }))
        return {false};
    qsizetype at = 0;
    const auto isBlank = [](QChar c) {
        return c == u' ' || (c.unicode() >= u'\t' && c.unicode() <= u'\r');
    };
    while (at < code.size() && isBlank(code[at]))
        ++at;
    bool negative = false;
    if (at < code.size() && (code[at] == u'+' || code[at] == u'-'))
        negative = code[at++] == u'-';
    const qsizetype digitsFrom = at;
    while (at < code.size() && code[at] == u'0')
        ++at;
    const qsizetype significantFrom = at;
    while (at < code.size() && code[at] >= u'0' && code[at] <= u'9')
        ++at;
    // More than eighteen significant digits reach past an int, and past a long long here.
    if (at == digitsFrom || at != code.size() || at - significantFrom > 18)
        return {};
    long long value = 0;
    for (qsizetype i = significantFrom; i < at; ++i)
        value = value * 10 + (code[i].unicode() - u'0');
    if (negative)
        value = -value;
    if (value <= INT_MIN || value >= INT_MAX)
        return {};
    return {true, true, int(value)};
}

// TagLib's reading of genre values: "(17)" gives "17", "(17)Rock" gives "Rock" where 17 is
// Rock's number, "(RX)" and "(CR)" stay as codes, other text stays as it is. Nothing where
// the reading of a code is not sure.
std::optional<QList<Units>> genreValues(const QList<Units> &values)
{
    QList<Units> read;
    for (Units rest : values) {
        while (!rest.isEmpty() && rest.front() == u'(') {
            const qsizetype close = rest.indexOf(u')', 1);
            if (close <= 0)
                break;
            const Units code = rest.mid(1, close - 1);
            rest = rest.mid(close + 1);
            const GenreCode number = genreCode(code);
            if (!number.sure)
                return std::nullopt;
            const bool known = number.number && number.value >= 0 && number.value <= 255 &&
                               genreNames()[std::size_t(number.value)] != rest;
            if (known || code == u"RX" || code == u"CR")
                read.append(code);
        }
        if (!rest.isEmpty())
            read.append(rest);
    }
    return read;
}

// The field's text of one frame, as the tag reader takes it from TagLib's values: joined
// by ", " (the genre's first alone); 8-bit bytes for a Latin-1 frame. Nothing where this
// reader is not sure.
std::optional<TagText> frameText(QByteArrayView data, bool genre)
{
    std::optional<FrameValues> frame = valuesOf(data);
    if (!frame)
        return std::nullopt;
    if (genre) {
        std::optional<QList<Units>> read = genreValues(frame->values);
        if (!read)
            return std::nullopt;
        frame->values = std::move(*read);
    }
    const bool eightBit = frame->encoding == Latin1;
    TagText text{{}, eightBit ? TagText::Kind::EightBit : TagText::Kind::Unicode};
    for (const Units &value : frame->values) {
        QByteArray bytes;
        if (eightBit) {
            bytes = value.toLatin1();
        } else if (std::optional<QByteArray> utf8 = strictUtf8(value)) {
            bytes = std::move(*utf8);
        }
        if (bytes.isEmpty())
            continue;
        if (!text.bytes.isEmpty())
            text.bytes += ", ";
        text.bytes += bytes;
        if (genre)
            break;
    }
    return text;
}

std::optional<TagField> fieldOfFrame(QByteArrayView id)
{
    for (const auto &[field, frame] : id3v2FieldFrames) {
        if (id == frame)
            return field;
    }
    return std::nullopt;
}

} // namespace

std::optional<PerTagField<TagText>> readId3v2TextFrames(QByteArrayView tag)
{
    const std::optional<Id3v2::TagFrames> frames = Id3v2::TagFrames::of(tag);
    if (!frames)
        return std::nullopt;
    const int version = frames->version();
    PerTagField<TagText> found;
    bool sure = true;
    int years = 0;
    int dates = 0;
    const Id3v2::WalkEnd end = frames->walk([&](const Id3v2::Frame &frame) {
        if (frame.id.size() != 4 || frame.compressed || frame.encrypted || frame.grouped) {
            sure = false;
            return false;
        }
        // TagLib's ID3v2.4 names: TYER of 2.3 is TDRC, and so is the TRDC of its own early
        // writings in 2.4.
        QByteArrayView id = frame.id;
        if ((version == 3 && id == "TYER") || (version == 4 && id == "TRDC"))
            id = "TDRC";
        if (id == "TDRC")
            ++years;
        else if (version == 3 && id == "TDAT")
            ++dates;
        const std::optional<TagField> field = fieldOfFrame(id);
        if (!field || !found[*field].bytes.isEmpty())
            return true;
        QByteArray storage;
        std::optional<TagText> text =
            frameText(Id3v2::frameFields(frame, storage), *field == TagField::Genre);
        if (!text) {
            sure = false;
            return false;
        }
        if (!text->bytes.isEmpty())
            found[*field] = std::move(*text);
        return true;
    });
    if (!sure)
        return std::nullopt;
    // TagLib joins a 2.3 tag's one year with its one date (TDAT) once it read every frame.
    if (version == 3 && end == Id3v2::WalkEnd::Finished && years == 1 && dates == 1)
        return std::nullopt;
    return found;
}
