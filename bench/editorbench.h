#pragma once

#include <QList>
#include <QString>

// The names editor against Qt's plain-text editor on long lists of names, each size and
// editor in a process of its own so that its memory is its own: loading the list, the
// numbering command, one typed key in the middle of the list (the event and the repaint it
// asks for) and the memory the list holds. Then the names tools five in a row in the
// window, taken back and done again, and twenty replacements of one line each: their times
// and the memory their undo steps keep. kolvane_bench --editor [--sizes ...] [--runs n].
int runEditorBench(const QList<int> &sizes, int runs);
// One editor ("names": the program's main window; "alone": the names editor by itself;
// "plain": a QPlainTextEdit; "steps": the names tools in a row in the window) at one size.
int runEditorChild(const QString &editor, int lines, int runs);
