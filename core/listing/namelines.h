#pragma once

#include <QString>
#include <QStringList>

// The editor's text seen as a list of lines. Lines are separated by line feeds; a last line
// that is empty is not counted, so "abc" and "abc\n" both hold one line while "abc\n\n"
// holds two (the empty second line is counted because it is not the last).
struct NameLines {
    QStringList lines;
    // Whether the text ends in a line break after the last counted line.
    bool trailingBreak = false;

    static NameLines fromText(const QString &text);
    // Lines as the editor's append gives them: each followed by a line break.
    static NameLines appended(QStringList lines) { return {std::move(lines), true}; }
    QString toText() const;
};

// The number of counted lines of an editor text, without building the list.
qsizetype countNameLines(const QString &text);
