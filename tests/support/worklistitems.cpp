/*
 * Edits the names by parsing the whole text into lines, changing one and writing the whole text
 * back, so every edit is a single setNamesText call. Indexes count from 0 and must be in range.
 */
#include "tests/support/worklistitems.h"

#include "core/listing/namelines.h"
#include "core/listing/worklists.h"

QString fileItem(const WorkLists &lists, qsizetype index)
{
    return lists.files().at(index);
}

QString nameLine(const WorkLists &lists, qsizetype index)
{
    return NameLines::fromText(lists.namesText()).lines.at(index);
}

void replaceNameLine(WorkLists &lists, qsizetype index, const QString &text)
{
    NameLines names = NameLines::fromText(lists.namesText());
    names.lines[index] = text;
    lists.setNamesText(names.toText());
}

void appendNameLine(WorkLists &lists, const QString &text)
{
    NameLines names = NameLines::fromText(lists.namesText());
    names.lines.append(text);
    // Without the closing break, an added empty line would not be counted.
    names.trailingBreak = true;
    lists.setNamesText(names.toText());
}

void clearNames(WorkLists &lists)
{
    lists.setNamesText(QString());
}
