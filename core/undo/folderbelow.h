#pragma once

#include "core/base/outcome.h"
#include "core/platform/filesystem.h"

#include <QByteArray>

// Whether below, a folder a journal names for a batch over the folders below chosen, is
// still reached from chosen as the batch's listing reached it: each folder on the way a
// folder itself (not a symbolic link in its place) on the file system of chosen. A folder
// put behind a link since, or under a mount, would lead the undo out of the tree the user
// chose; the failure says so. chosen itself is taken as it is named, and below that is
// chosen passes.
Outcome<void> reachedBelow(const platform::FileSystem &fileSystem, const QByteArray &chosen,
                           const QByteArray &below);
