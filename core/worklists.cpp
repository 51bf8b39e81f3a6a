#include "core/worklists.h"

#include "core/namelines.h"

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

QString WorkLists::joinPath(const QString &directory, const QString &name)
{
    // A plain join: a name is never read as a path of its own, even if it looks like one.
    return directory.endsWith(QLatin1Char('/')) ? directory + name
                                                : directory + QLatin1Char('/') + name;
}
