#include "core/text/codepage.h"

#include <QStringDecoder>

#include <array>
#include <uchardet/uchardet.h>

namespace {

struct PageInfo {
    CodePage page;
    const char *settingsName;
    const char *decoderName; // as Qt's ICU-backed QStringDecoder knows it
};

constexpr std::array<PageInfo, 6> pages{{
    {CodePage::Auto, "auto", "windows-1251"},
    {CodePage::Windows1251, "windows-1251", "windows-1251"},
    {CodePage::Koi8R, "koi8-r", "KOI8-R"},
    {CodePage::Cp866, "cp866", "IBM866"},
    {CodePage::Windows1252, "windows-1252", "windows-1252"},
    {CodePage::Windows1250, "windows-1250", "windows-1250"},
}};

const PageInfo &info(CodePage page)
{
    for (const PageInfo &p : pages) {
        if (p.page == page)
            return p;
    }
    return pages.front();
}

bool isUtf8(QByteArrayView bytes)
{
    return bytes.isValidUtf8();
}

bool isAscii(QByteArrayView bytes)
{
    for (const char c : bytes) {
        if (uchar(c) >= 0x80)
            return false;
    }
    return true;
}

qsizetype nonAsciiCount(QByteArrayView bytes)
{
    qsizetype count = 0;
    for (const char c : bytes)
        count += uchar(c) >= 0x80;
    return count;
}

// How many bytes at the end begin a UTF-8 sequence that the end cuts short; 0 if none.
qsizetype cutSequenceLength(QByteArrayView bytes)
{
    for (qsizetype back = 1; back <= 3 && back <= bytes.size(); ++back) {
        const uchar c = uchar(bytes.at(bytes.size() - back));
        if ((c & 0xc0) == 0x80)
            continue; // a continuation byte: look further back for the lead byte
        const qsizetype length = c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : c >= 0xc0 ? 2 : 1;
        return length > back ? back : 0;
    }
    return 0;
}

// The bytes without a UTF-8 sequence cut short at the end, when what stays is valid UTF-8;
// else all of them.
QByteArrayView withoutCutSequence(QByteArrayView bytes)
{
    const qsizetype cut = cutSequenceLength(bytes);
    if (cut > 0 && cut < bytes.size() && isUtf8(bytes.first(bytes.size() - cut)))
        return bytes.first(bytes.size() - cut);
    return bytes;
}

QString decodeEightBitIn(QByteArrayView bytes, CodePage page)
{
    // Opening the ICU converter costs far more than decoding a field, so each thread keeps
    // one per code page; stateless, it carries nothing from one text to the next.
    thread_local std::array<QStringDecoder, pages.size()> decoders;
    const auto index = std::size_t(&info(page) - pages.data());
    QStringDecoder &decoder = decoders[index];
    if (!decoder.isValid())
        decoder = QStringDecoder(pages[index].decoderName, QStringDecoder::Flag::Stateless);
    // A Qt without ICU still keeps every byte, as Latin-1, rather than losing the text.
    if (!decoder.isValid())
        return QString::fromLatin1(bytes);
    decoder.resetState();
    return decoder.decode(bytes);
}

// Every answer of uchardet for text in a Latin script.
bool isLatinScript(QByteArrayView charset)
{
    static constexpr std::array<QByteArrayView, 17> latin{
        "ISO-8859-1",   "ISO-8859-2",   "ISO-8859-3",   "ISO-8859-4",   "ISO-8859-9",
        "ISO-8859-10",  "ISO-8859-13",  "ISO-8859-15",  "ISO-8859-16",  "WINDOWS-1250",
        "WINDOWS-1252", "WINDOWS-1254", "WINDOWS-1257", "WINDOWS-1258", "MAC-CENTRALEUROPE",
        "MAC-ROMAN",    "IBM852"};
    for (const QByteArrayView name : latin) {
        if (charset.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

QString codePageName(CodePage page)
{
    return QString::fromLatin1(info(page).settingsName);
}

CodePage codePageFromName(const QString &name)
{
    for (const PageInfo &p : pages) {
        if (name.compare(QLatin1StringView(p.settingsName), Qt::CaseInsensitive) == 0)
            return p.page;
    }
    return CodePage::Auto;
}

bool isEightBitText(QByteArrayView bytes)
{
    return !isAscii(bytes) && !isUtf8(bytes);
}

QString decodeWithCodePage(QByteArrayView bytes, CodePage page)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return decodeEightBitIn(bytes, page);
}

QString decodeCutWithCodePage(QByteArrayView bytes, CodePage page)
{
    const QByteArrayView kept = withoutCutSequence(bytes);
    if (kept.size() < bytes.size())
        return QString::fromUtf8(kept);
    return decodeWithCodePage(bytes, page);
}

struct CodePageDetector::Detector {
    uchardet_t handle = uchardet_new();
    bool ended = false;
    ~Detector() { uchardet_delete(handle); }
};

CodePageDetector::CodePageDetector() : m_detector(new Detector) {}

CodePageDetector::~CodePageDetector()
{
    delete m_detector;
}

void CodePageDetector::add(QByteArrayView bytes)
{
    if (m_detector->ended || !isEightBitText(bytes))
        return;
    m_eightBitBytes += nonAsciiCount(bytes);
    for (const char c : bytes)
        m_asciiLetters += (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    // One text per line, so that the words of two fields never run together.
    uchardet_handle_data(m_detector->handle, bytes.data(), size_t(bytes.size()));
    uchardet_handle_data(m_detector->handle, "\n", 1);
}

void CodePageDetector::addCut(QByteArrayView bytes)
{
    if (withoutCutSequence(bytes).size() == bytes.size())
        add(bytes);
}

CodePage CodePageDetector::result()
{
    if (m_eightBitBytes < minimumEightBitBytes)
        return CodePage::Windows1251;
    if (!m_detector->ended) {
        uchardet_data_end(m_detector->handle);
        m_detector->ended = true;
    }
    const QByteArrayView charset(uchardet_get_charset(m_detector->handle));
    if (charset.compare("WINDOWS-1251", Qt::CaseInsensitive) == 0)
        return CodePage::Windows1251;
    if (charset.compare("KOI8-R", Qt::CaseInsensitive) == 0)
        return CodePage::Koi8R;
    if (charset.compare("IBM866", Qt::CaseInsensitive) == 0 ||
        charset.compare("CP866", Qt::CaseInsensitive) == 0)
        return CodePage::Cp866;
    if (isLatinScript(charset) && m_asciiLetters > m_eightBitBytes)
        return CodePage::Windows1252;
    return CodePage::Windows1251;
}
