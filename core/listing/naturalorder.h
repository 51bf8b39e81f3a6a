#pragma once

#include "core/listing/listedfile.h"

#include <QList>

// Puts files (or folders, as listed files) in the file list's order: by their shown names
// without regard to letter case, numbers by their value (the keys of naturalsortkey.h),
// names equal but for case by code units, and names that only read the same by their
// bytes. The order never depends on the order the folder listed them in, nor on the
// user's locale.
void sortInNaturalOrder(QList<ListedFile> &files);
