#include "core/listing/worklists.h"

#include "core/listing/namelines.h"

qsizetype WorkLists::nameCount() const
{
    return countNameLines(namesText());
}
