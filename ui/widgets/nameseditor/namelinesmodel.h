#pragma once

#include "ui/widgets/nameseditor/textposition.h"

#include <QObject>
#include <QStringList>

// The names editor's text held as its lines. There is always at least one line; the text is
// the lines joined by line feeds, so a text ending in a line break has an empty last line.
// Changes go through replace() or setLines(); each says which lines changed, so a view
// repaints only those it shows and a long list never turns into one big string.
class NameLinesModel : public QObject {
    Q_OBJECT

public:
    explicit NameLinesModel(QObject *parent = nullptr);

    // The lines of text, splitting at every kind of line break: CR LF, LF, CR and the
    // paragraph separator each end a line.
    static QStringList splitLines(const QString &text);

    const QStringList &lines() const { return m_lines; }
    qsizetype lineCount() const { return m_lines.size(); }
    const QString &line(qsizetype index) const { return m_lines.at(index); }
    // The lines as the program counts them: a last line that is empty is not counted.
    qsizetype countedLines() const;

    QString text() const { return m_lines.join(QLatin1Char('\n')); }
    QString text(TextPosition from, TextPosition to) const;

    TextPosition start() const { return {}; }
    TextPosition end() const { return {m_lines.size() - 1, m_lines.constLast().size()}; }
    // The nearest position that exists.
    TextPosition clamped(TextPosition position) const;
    // The position after text inserted at from.
    static TextPosition endOf(TextPosition from, const QString &text);

    // Replaces the text between from and to (from <= to) by text; returns the position
    // after the inserted text.
    TextPosition replace(TextPosition from, TextPosition to, const QString &text);
    // Replaces every line; an empty list holds one empty line.
    void setLines(QStringList lines);

signals:
    // Lines from firstLine on changed; removed lines were taken out there and inserted ones
    // put in, so the lines below moved by inserted - removed.
    void linesChanged(qsizetype firstLine, qsizetype removed, qsizetype inserted);
    // Every line was replaced.
    void reset();

private:
    QStringList m_lines;
};
