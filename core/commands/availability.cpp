/*
 * Works out, from the two list counts alone, whether the rename and each table command can be
 * started, and the counter texts.
 */
#include "core/commands/availability.h"

Availability availability(qsizetype fileCount, qsizetype nameCount)
{
    Availability a;
    // Two empty lists match as well, hence the test for above zero.
    a.rename = fileCount > 0 && fileCount == nameCount;
    a.filesCounter = QString::number(fileCount);
    a.namesCounter = QString::number(nameCount);
    return a;
}

bool isAvailable(const NamesCommand &command, qsizetype fileCount, qsizetype nameCount)
{
    switch (command.needs) {
    case NamesCommand::Needs::Nothing:
        return true;
    case NamesCommand::Needs::Files:
        return fileCount > 0;
    case NamesCommand::Needs::Names:
        return nameCount > 0;
    }
    return false;
}
