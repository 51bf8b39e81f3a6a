#pragma once

#include <QString>

class WorkLists;

// The work lists' single-item operations, one file or one line at a time, as the program
// once used them. The commands now read and write whole lists; tests use these to state
// what line-by-line editing leaves, and check the commands against it.
QString fileItem(const WorkLists &lists, qsizetype index);
QString nameLine(const WorkLists &lists, qsizetype index);
// Replaces the whole text of one counted line.
void replaceNameLine(WorkLists &lists, qsizetype index, const QString &text);
// Adds a new last counted line; an empty text adds an empty but counted line.
void appendNameLine(WorkLists &lists, const QString &text);
void clearNames(WorkLists &lists);
