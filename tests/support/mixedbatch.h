#pragma once

#include <QString>

#include <functional>

// The new name of the file at index in a batch that holds every kind of pair, in blocks of
// twelve files (the batch's size a multiple of twelve): four letter-case changes, a swap, a
// rotation of three, and a chain of three whose last file takes a name of its own. name
// gives the present name of the file at an index; renamed the name of its own for it.
QString mixedBatchName(int index, const std::function<QString(int)> &name,
                       const std::function<QString(int)> &renamed);
