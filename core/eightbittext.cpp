/*
 * Both functions fix the code page at Windows-1251 and leave decoding to core/codepage.h.
 */
#include "core/eightbittext.h"

#include "core/codepage.h"

QString decodeCutEightBit(QByteArrayView bytes)
{
    return decodeCutWithCodePage(bytes, CodePage::Windows1251);
}

QString decodeEightBit(QByteArrayView bytes)
{
    return decodeWithCodePage(bytes, CodePage::Windows1251);
}
