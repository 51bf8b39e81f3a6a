#include "core/undo/olderbatchidentities.h"

#include "core/journal/journalhistory.h"
#include "core/journal/renamejournal.h"
#include "core/platform/filestore.h"
#include "core/platform/services.h"
#include "core/undo/identitycheck.h"

#include <QHash>

#include <cerrno>

namespace {

using State = RenameJournal::State;

// A file by its folder and its name, as one string of bytes (names hold no "/").
QByteArray placeOf(const QByteArray &folder, const QByteArray &name)
{
    return folder + '/' + name;
}

// Takes over, for the journal's done pairs whose new names (in their folders) are among the
// files waiting, the identities the undo left, and lets those files wait no longer; true
// where a pair changed.
bool takeOver(RenameJournal &journal, QHash<QByteArray, FileTakenBack> &waiting, bool stableInodes)
{
    bool changed = false;
    for (RenameJournal::Pair &pair : journal.pairs) {
        if (pair.outcome != RenameJournal::PairOutcome::Done)
            continue;
        const auto file = waiting.constFind(placeOf(journal.folderOf(pair), pair.newName));
        if (file == waiting.constEnd())
            continue;
        const std::optional<platform::FileIdentity> &recorded = pair.currentIdentity();
        if (recorded && IdentityCheck::sameFile(*recorded, file->found, stableInodes)) {
            if (pair.identity == file->now)
                pair.renamedIdentity.reset();
            else
                pair.renamedIdentity = file->now;
            changed = true;
        }
        waiting.erase(file);
    }
    return changed;
}

} // namespace

void updateOlderBatchIdentities(const RenameJournal &undone, const QList<FileTakenBack> &files,
                                const platform::Services &services)
{
    if (files.isEmpty())
        return;
    QHash<QByteArray, FileTakenBack> waiting;
    for (const FileTakenBack &file : files)
        waiting.insert(placeOf(file.folder, file.name), file);
    const bool stableInodes = IdentityCheck(services.fileSystem, undone.folder).stableInodes();
    const QList<QByteArray> ids = JournalHistory::batchIds(services.store);
    for (qsizetype i = ids.size() - 1; i >= 0 && !waiting.isEmpty(); --i) {
        const QByteArray &id = ids.at(i);
        if (id >= undone.batchId ||
            RenameJournal::savedState(services.store, id) != State::Finished)
            continue;
        // Any batch may have renamed a file of these folders: one of the folder alone, or
        // one over the folders below one above it.
        Outcome<RenameJournal> loaded = RenameJournal::load(services.store, id);
        if (!loaded)
            continue;
        RenameJournal journal = std::move(loaded).value();
        if (!takeOver(journal, waiting, stableInodes))
            continue;
        // Held while it is written, so that an undo of it in another window waits its turn.
        Outcome<std::unique_ptr<platform::AppendedFile>> lock =
            services.store.lock(RenameJournal::marksName(id));
        if (!lock && lock.failure().systemError == EWOULDBLOCK)
            continue;
        (void)journal.save(services.store);
        journal.dropMarks(services.store);
    }
}
