/*
 * Derives the name count afresh from the names text on each call.
 */
#include "core/worklists.h"

#include "core/namelines.h"

qsizetype WorkLists::nameCount() const
{
    return countNameLines(namesText());
}
