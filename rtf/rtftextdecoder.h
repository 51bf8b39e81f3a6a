#pragma once

#include <QByteArray>
#include <QString>
#include <QStringDecoder>

#include <map>

// Turns the 8-bit text of an RTF document (plain bytes and \'hh escapes) into Unicode.
// The code page comes from the font's \fcharset or \cpg, else the document's \ansicpg.
class RtfTextDecoder {
public:
    // The Windows code page a font's \fcharset stands for, or 0 where the charset names no
    // code page of its own (ANSI, default, symbol): the document's code page applies then.
    static int codepageForCharset(int charset);

    // Decodes bytes of the given Windows code page. A code page Qt cannot decode falls back
    // to Windows-1252, the code page RTF assumes when none is given.
    QString decode(int codepage, QByteArrayView bytes);

private:
    QStringDecoder &decoderFor(int codepage);

    // One decoder per code page met; only the few code pages of codepageName() are kept.
    std::map<int, QStringDecoder> m_decoders;
};
