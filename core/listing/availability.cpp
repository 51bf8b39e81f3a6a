/*
 * Derives the command flags and both counter texts from the two counts, keeping no state between
 * calls.
 */
#include "core/listing/availability.h"

Availability availability(qsizetype fileCount, qsizetype nameCount)
{
    Availability a;
    a.readMp3Tag = fileCount > 0;
    a.readTags = a.readMp3Tag;
    a.readFileName = fileCount > 0;
    a.addNumer = nameCount > 0;
    a.addExtensions = nameCount > 0;
    a.replaceNames = a.addNumer;
    a.letterCase = a.addNumer;
    a.translitNames = a.addNumer;
    a.stripNumbers = a.addNumer;
    a.swapParts = a.addNumer;
    // Equal counts are not enough: 0 files and 0 names give false.
    a.rename = fileCount > 0 && fileCount == nameCount;
    a.filesCounter = QString::number(fileCount);
    a.namesCounter = QString::number(nameCount);
    return a;
}
