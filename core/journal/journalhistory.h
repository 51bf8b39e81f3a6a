#pragma once

#include "core/base/outcome.h"

#include <QByteArray>
#include <QList>

namespace platform {
class FileStore;
}

// The batches whose journals the store keeps, one journal each, named so that they sort by
// the time the batch began.
namespace JournalHistory {

// How many batches the history keeps; older journals are removed.
inline constexpr qsizetype kept = 50;

// The batch ids of the journals in the store, oldest first; none where the store's folder
// cannot be read.
QList<QByteArray> batchIds(const platform::FileStore &store);
// Those of them that still have their marks file, oldest first: the only ones that can be
// under way or cut short, since a batch makes its marks before its journal and removes them
// only once the journal is settled. One listing of the store, no journal read; fails where
// the store's folder cannot be read or is not the user's alone.
Outcome<QList<QByteArray>> markedBatchIds(const platform::FileStore &store);

// Removes the journals older than the last kept ones, except those of a batch still under
// way or waiting to be recovered (state running or undoing).
void prune(platform::FileStore &store, qsizetype keep = kept);

} // namespace JournalHistory
