#pragma once

#include <QList>
#include <QString>

// The names editor against Qt's plain-text editor on long lists of names, each size and
// editor in a process of its own so that its memory is its own: loading the list, the
// numbering command, one typed key in the middle of the list (the event and the repaint it
// asks for) and the memory the list holds. kolvane_bench --editor [--sizes ...] [--runs n].
int runEditorBench(const QList<int> &sizes, int runs);
// One editor ("names": the program's main window; "alone": the names editor by itself;
// "plain": a QPlainTextEdit) at one size.
int runEditorChild(const QString &editor, int lines, int runs);
