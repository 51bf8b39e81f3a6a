/*
 * Works out default answers from the names text and path bytes implementations supply.
 */
#include "core/listing/worklists.h"

#include "core/listing/folderpath.h"
#include "core/listing/namelines.h"

qsizetype WorkLists::nameCount() const
{
    return countNameLines(namesText());
}

QString WorkLists::currentDirectory() const
{
    return shownFolderPath(currentDirectoryPath());
}
