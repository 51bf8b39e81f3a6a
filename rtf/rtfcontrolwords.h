#pragma once

#include <QByteArrayView>

// The control words the reader acts on; every other word is read and ignored.
enum class RtfWord {
    Unknown,
    Rtf,
    Ansi,
    Mac,
    Pc,
    Pca,
    AnsiCodepage,
    DefaultFont,
    UnicodeSkip,
    Unicode,
    UnicodePair,
    UnicodeDestination,
    FontTable,
    ColorTable,
    Field,
    FieldInstruction,
    FieldResult,
    Plain,
    Bold,
    Italic,
    Strike,
    FontSize,
    Color,
    Font,
    Hidden,
    Underline,
    UnderlineNone,
    ParagraphDefaults,
    AlignLeft,
    AlignCenter,
    AlignRight,
    AlignJustify,
    LeftIndent,
    RightIndent,
    FirstLineIndent,
    SpaceBefore,
    SpaceAfter,
    Paragraph,
    SectionBreak,
    Symbol, // a word that stands for one character
    FontCharset,
    FontCodepage,
    FontFamilyNil,
    FontFamilyRoman,
    FontFamilySwiss,
    FontFamilyModern,
    FontFamilyScript,
    FontFamilyDecor,
    FontFamilyTech,
    FontFamilyBidi,
    Red,
    Green,
    Blue,
    Footnote,
    FootnoteNumber,
    NestedTableProperties,
    NestedRow,
    Superscript,
    Subscript,
    NoSuperSub,
    SkippedDestination,
};

struct RtfWordMeaning {
    RtfWord word = RtfWord::Unknown;
    char16_t symbol = 0; // the character a Symbol word stands for
};

// Looks a control word's letters up (case-sensitive, as RTF is).
RtfWordMeaning rtfWord(QByteArrayView name);
