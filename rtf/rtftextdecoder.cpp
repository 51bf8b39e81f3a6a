/*
 * Maps RTF charset numbers to code pages and decodes 8-bit text through one cached converter per
 * code page. A charset is first turned into a code page number, which decode() then resolves to a
 * converter through the name table. Numbers missing from that table, and converters Qt cannot
 * supply, end up at Windows-1252, so decoding always has a valid converter to use.
 */
#include "rtf/rtftextdecoder.h"

namespace {

constexpr int fallbackCodepage = 1252;

// Names Qt's converters (ICU) know for the Windows and DOS code pages RTF writers use.
const char *codepageName(int codepage)
{
    switch (codepage) {
    case 437:
        return "IBM437";
    case 850:
        return "IBM850";
    case 852:
        return "IBM852";
    case 866:
        return "IBM866";
    case 874:
        return "windows-874";
    case 932:
        return "Shift_JIS";
    case 936:
        return "GBK";
    case 949:
        return "windows-949";
    case 950:
        return "Big5";
    case 1250:
        return "windows-1250";
    case 1251:
        return "windows-1251";
    case 1252:
        return "windows-1252";
    case 1253:
        return "windows-1253";
    case 1254:
        return "windows-1254";
    case 1255:
        return "windows-1255";
    case 1256:
        return "windows-1256";
    case 1257:
        return "windows-1257";
    case 1258:
        return "windows-1258";
    case 10000:
        return "macintosh";
    case 10007:
        return "x-mac-cyrillic";
    case 20866:
        return "KOI8-R";
    case 21866:
        return "KOI8-U";
    case 28591:
        return "ISO-8859-1";
    case 28592:
        return "ISO-8859-2";
    case 28595:
        return "ISO-8859-5";
    case 65001:
        return "UTF-8";
    default:
        return nullptr;
    }
}

} // namespace

int RtfTextDecoder::codepageForCharset(int charset)
{
    switch (charset) {
    case 77:
        return 10000; // Mac Roman
    case 128:
        return 932; // Shift JIS
    case 129:
        return 949; // Hangul
    case 134:
        return 936; // GB 2312
    case 136:
        return 950; // Big5
    case 161:
        return 1253; // Greek
    case 162:
        return 1254; // Turkish
    case 163:
        return 1258; // Vietnamese
    case 177:
        return 1255; // Hebrew
    case 178:
        return 1256; // Arabic
    case 186:
        return 1257; // Baltic
    case 204:
        return 1251; // Cyrillic
    case 222:
        return 874; // Thai
    case 238:
        return 1250; // Central European
    case 254:
        return 437; // PC 437
    case 255:
        return 850; // OEM
    default:
        return 0;
    }
}

QString RtfTextDecoder::decode(int codepage, QByteArrayView bytes)
{
    QStringDecoder &decoder = decoderFor(codepage);
    // The converter is shared by all calls for its code page. Without the reset, half of a
    // double-byte character at the end of one run would combine with the first byte of the next.
    decoder.resetState();
    return decoder.decode(bytes);
}

QStringDecoder &RtfTextDecoder::decoderFor(int codepage)
{
    // Replacing unlisted numbers, 0 included, before the lookup keeps the map bounded by the name
    // table, whatever numbers the input holds.
    if (!codepageName(codepage))
        codepage = fallbackCodepage;
    auto it = m_decoders.find(codepage);
    if (it == m_decoders.end())
        it = m_decoders.emplace(codepage, QStringDecoder(codepageName(codepage))).first;
    // An invalid converter stays in the map, so its construction is not tried again. For 932
    // without a converter, each call recurses once with 1252, where the recursion ends.
    if (it->second.isValid())
        return it->second;
    // Qt built without ICU knows few code pages: Windows-1252, else Latin-1 stands in.
    if (codepage != fallbackCodepage)
        return decoderFor(fallbackCodepage);
    // Overwrites the cached 1252 entry, so later calls find a valid converter at once.
    it->second = QStringDecoder(QStringConverter::Latin1);
    return it->second;
}
