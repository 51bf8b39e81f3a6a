#pragma once

#include <QByteArrayView>
#include <QString>

// Decodes 8-bit text from outside the program (tag fields, names text files): text that
// is valid UTF-8 as UTF-8, anything else as Windows-1251, the code page Russian Windows
// programs write. Windows-1251 maps every byte, so no byte is ever lost.
QString decodeEightBit(QByteArrayView bytes);
