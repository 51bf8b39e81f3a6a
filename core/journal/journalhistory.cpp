#include "core/journal/journalhistory.h"

#include "core/journal/renamejournal.h"
#include "core/platform/filestore.h"

#include <algorithm>

namespace JournalHistory {

QList<QByteArray> batchIds(const platform::FileStore &store)
{
    QList<QByteArray> ids;
    const Outcome<QList<QByteArray>> names = store.list();
    if (!names)
        return ids;
    for (const QByteArray &name : names.value()) {
        if (QByteArray id = RenameJournal::batchIdOf(name); !id.isEmpty())
            ids.append(std::move(id));
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

void prune(platform::FileStore &store, qsizetype keep)
{
    const QList<QByteArray> ids = batchIds(store);
    for (qsizetype i = 0; i + keep < ids.size(); ++i) {
        const auto state = RenameJournal::savedState(store, ids.at(i));
        if (state == RenameJournal::State::Running || state == RenameJournal::State::Undoing)
            continue;
        RenameJournal journal;
        journal.batchId = ids.at(i);
        journal.remove(store);
    }
}

} // namespace JournalHistory
