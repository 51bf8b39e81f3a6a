#include "worklists.h"

#include "namelines.h"

qsizetype WorkLists::nameCount() const
{
    return countNameLines(namesText());
}

QString WorkLists::nameLine(qsizetype index) const
{
    return NameLines::fromText(namesText()).lines.at(index);
}

void WorkLists::replaceNameLine(qsizetype index, const QString &text)
{
    NameLines names = NameLines::fromText(namesText());
    names.lines[index] = text;
    setNamesText(names.toText());
}

void WorkLists::appendNameLine(const QString &text)
{
    NameLines names = NameLines::fromText(namesText());
    names.lines.append(text);
    names.trailingBreak = true;
    setNamesText(names.toText());
}

QString WorkLists::fullPath(const QString &name) const
{
    // A plain join: a name is never read as a path of its own, even if it looks like one.
    const QString dir = currentDirectory();
    return dir.endsWith(QLatin1Char('/')) ? dir + name : dir + QLatin1Char('/') + name;
}
