/*
 * Picks a new name by the file's place in its block of twelve, so that each full block repeats the
 * same pattern.
 */
#include "tests/support/mixedbatch.h"

QString mixedBatchName(int index, const std::function<QString(int)> &name,
                       const std::function<QString(int)> &renamed)
{
    // For index 17 the block starts at 12 and the remainder is 5, so the name comes from file 19.
    const int block = index - index % 12;
    switch (index % 12) {
    case 1: // the swap
        return name(block + 2);
    case 2:
        return name(block + 1);
    case 4: // the rotation
        return name(block + 5);
    case 5:
        return name(block + 7);
    case 7:
        return name(block + 4);
    case 8: // the chain
        return name(block + 10);
    case 10:
        return name(block + 11);
    case 11:
        return renamed(index);
    default: // 0, 3, 6, 9: letter case
        return name(index).toUpper();
    }
}
