#pragma once

#include <QByteArray>
#include <QByteArrayView>

// One lexical unit of an RTF stream.
struct RtfToken {
    enum Kind {
        End,           // no more input
        GroupStart,    // {
        GroupEnd,      // }
        ControlWord,   // \name or \nameN
        ControlSymbol, // \ followed by one non-letter
        HexByte,       // \'hh
        Text,          // a run of plain bytes
        Binary,        // the data of \binN
    };
    Kind kind = End;
    QByteArrayView name; // ControlWord: the letters
    bool hasParameter = false;
    int parameter = 0;   // ControlWord: its parameter, clamped to int
    char symbol = 0;     // ControlSymbol; a line break after a backslash reads as '\n'
    uchar byte = 0;      // HexByte
    QByteArrayView data; // Text and Binary
};

// Splits RTF bytes into tokens. Works in place over the caller's bytes, so the data must
// outlive the tokenizer. Every call to next() consumes at least one byte until End, so
// reading a whole document takes linear time whatever the input.
class RtfTokenizer {
public:
    explicit RtfTokenizer(QByteArrayView rtf) : m_data(rtf) {}

    RtfToken next();

private:
    RtfToken controlWord();
    RtfToken hexByte();

    QByteArrayView m_data;
    qsizetype m_pos = 0;
};
