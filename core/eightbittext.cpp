#include "core/eightbittext.h"

#include <QStringDecoder>

namespace {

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

} // namespace

QString decodeCutEightBit(QByteArrayView bytes)
{
    const qsizetype cut = cutSequenceLength(bytes);
    if (cut > 0 && cut < bytes.size()) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = utf8.decode(bytes.first(bytes.size() - cut));
        if (!utf8.hasError())
            return text;
    }
    return decodeEightBit(bytes);
}

QString decodeEightBit(QByteArrayView bytes)
{
    // Stateless: an incomplete sequence at the end is an error, not state kept for later.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    // Qt reaches Windows-1251 through ICU, which Debian's and the official Qt builds have.
    // A Qt without ICU still keeps every byte, as Latin-1, rather than losing the text.
    // Opening the ICU converter costs far more than decoding 30 bytes, so each thread keeps
    // one; stateless, it carries nothing from one text to the next.
    thread_local QStringDecoder windows1251("windows-1251", QStringDecoder::Flag::Stateless);
    if (!windows1251.isValid())
        return QString::fromLatin1(bytes);
    windows1251.resetState();
    return windows1251.decode(bytes);
}
