#pragma once

#include <QByteArrayView>
#include <QString>

// Decodes 8-bit text from outside the program (tag fields, names text files): text that
// is valid UTF-8 as UTF-8, anything else as Windows-1251, the code page Russian Windows
// programs write. Windows-1251 maps every byte, so no byte is ever lost.
QString decodeEightBit(QByteArrayView bytes);

// The same for a field cut to a fixed length: UTF-8 cut in the middle of a character loses
// that last character instead of being read whole as Windows-1251.
QString decodeCutEightBit(QByteArrayView bytes);
