/*
 * Lists a store's batches from one folder listing and deletes the oldest journals beyond a given
 * count, reading saved states only while pruning.
 */
#include "core/journal/journalhistory.h"

#include "core/journal/renamejournal.h"
#include "core/platform/filestore.h"

#include <QSet>

#include <algorithm>

namespace JournalHistory {

namespace {

Outcome<QList<QByteArray>> idsOf(const platform::FileStore &store, bool markedOnly)
{
    const Outcome<QList<QByteArray>> names = store.list();
    if (!names)
        return names.failure();
    QList<QByteArray> ids;
    const QSet<QByteArray> all(names.value().cbegin(), names.value().cend());
    for (const QByteArray &name : names.value()) {
        QByteArray id = RenameJournal::batchIdOf(name);
        if (!id.isEmpty() && (!markedOnly || all.contains(RenameJournal::marksName(id))))
            ids.append(std::move(id));
    }
    // Ids begin with zero-padded milliseconds, so byte order is time order.
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace

QList<QByteArray> batchIds(const platform::FileStore &store)
{
    // A failed listing becomes an empty list, so prune then removes nothing.
    return idsOf(store, false).valueOr({});
}

Outcome<QList<QByteArray>> markedBatchIds(const platform::FileStore &store)
{
    return idsOf(store, true);
}

void prune(platform::FileStore &store, qsizetype keep)
{
    const QList<QByteArray> ids = batchIds(store);
    // With 53 ids and keep at 50, only indexes 0 to 2 are visited; a batch skipped below still
    // counts among the 53.
    for (qsizetype i = 0; i + keep < ids.size(); ++i) {
        const auto state = RenameJournal::savedState(store, ids.at(i));
        if (state == RenameJournal::State::Running || state == RenameJournal::State::Undoing)
            continue;
        // remove() builds its file names from batchId alone, so nothing is loaded.
        RenameJournal journal;
        journal.batchId = ids.at(i);
        journal.remove(store);
    }
}

} // namespace JournalHistory
