#include "eightbittext.h"

#include <QStringDecoder>

QString decodeEightBit(QByteArrayView bytes)
{
    // Stateless: an incomplete sequence at the end is an error, not state kept for later.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    // Qt reaches Windows-1251 through ICU, which Debian's and the official Qt builds have.
    // A Qt without ICU still keeps every byte, as Latin-1, rather than losing the text.
    QStringDecoder windows1251("windows-1251", QStringDecoder::Flag::Stateless);
    return windows1251.isValid() ? windows1251.decode(bytes) : QString::fromLatin1(bytes);
}
