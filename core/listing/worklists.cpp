#include "core/listing/worklists.h"

#include "core/names/namelines.h"

qsizetype WorkLists::nameCount() const
{
    return countNameLines(namesText());
}
