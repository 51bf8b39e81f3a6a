#include "core/undo/undorename.h"

#include "core/base/messages.h"
#include "core/base/userdialogs.h"
#include "core/journal/journalhistory.h"
#include "core/journal/renamejournal.h"
#include "core/listing/folderpath.h"
#include "core/listing/worklists.h"
#include "core/platform/services.h"
#include "core/undo/journalreplay.h"

#include <QDir>
#include <QSet>

#include <algorithm>
#include <cerrno>

namespace {

using State = RenameJournal::State;
using PairOutcome = RenameJournal::PairOutcome;

// A file by its folder and its name, as one string of bytes (names hold no "/").
QByteArray placeOf(const QByteArray &folder, const QByteArray &name)
{
    return folder + '/' + name;
}

// The first later batch, not undone, that renamed again a file this batch renamed (in the
// same folder, whether either batch listed the folder alone or with the folders below);
// taking this one back first would leave both half-done.
std::optional<RenameJournal> laterBatchOverFiles(const RenameJournal &journal,
                                                 const QList<QByteArray> &laterIds,
                                                 const platform::FileStore &store)
{
    QSet<QByteArray> renamedTo;
    for (const RenameJournal::Pair &pair : journal.pairs) {
        if (pair.outcome != PairOutcome::Failed)
            renamedTo.insert(placeOf(journal.folderOf(pair), pair.newName));
    }
    for (const QByteArray &id : laterIds) {
        if (RenameJournal::savedState(store, id) == State::Undone)
            continue;
        const Outcome<RenameJournal> later = RenameJournal::load(store, id);
        if (!later)
            continue;
        for (const RenameJournal::Pair &pair : later.value().pairs) {
            if (pair.outcome != PairOutcome::Failed &&
                renamedTo.contains(placeOf(later.value().folderOf(pair), pair.oldName)))
                return later.value();
        }
    }
    return std::nullopt;
}

QString shownFolder(const RenameJournal &journal)
{
    return QDir::toNativeSeparators(shownFolderPath(journal.folder));
}

QString shownTime(const RenameJournal &journal)
{
    return Messages::batchTime(journal.startedAt());
}

// Takes the batch back, again as long as files are left as replaced and the user asks to
// try again; "Оставить как есть" settles it as it is, so that the batches before it can be
// undone.
void takeBack(RenameJournal &journal, WorkLists &lists, UserDialogs &dialogs,
              const platform::Services &services)
{
    for (bool first = true;; first = false) {
        // The lock taken for the question went with the marks as the journal was settled.
        Outcome<std::unique_ptr<platform::AppendedFile>> lock =
            first ? Outcome<std::unique_ptr<platform::AppendedFile>>(nullptr)
                  : services.store.lock(RenameJournal::marksName(journal.batchId));
        if (!lock && lock.failure().systemError == EWOULDBLOCK)
            return;
        // Marked as under way first, so that an undo cut short is offered again at start-up.
        journal.state = State::Undoing;
        if (const Outcome<void> saved = journal.save(services.store); !saved) {
            dialogs.error(Messages::journalNotWritten(), saved.failure().reason);
            journal.dropMarks(services.store);
            return;
        }
        const JournalReplay::Result result = JournalReplay::undo(journal, dialogs, services);
        lists.refreshFiles();
        if (result.replaced == 0 || result.stopped) {
            JournalReplay::tellOutcome(result, dialogs);
            return;
        }
        if (!JournalReplay::askToRetry(result, dialogs)) {
            if (const Outcome<void> settled = JournalReplay::keepAsItIs(journal, services.store);
                !settled)
                dialogs.error(Messages::journalNotWritten(), settled.failure().reason);
            return;
        }
    }
}

} // namespace

bool canUndoRename(const platform::FileStore &store)
{
    // Newest first: the one to undo is nearly always the newest.
    const QList<QByteArray> ids = JournalHistory::batchIds(store);
    return std::any_of(ids.crbegin(), ids.crend(), [&](const QByteArray &id) {
        return RenameJournal::savedState(store, id) == State::Finished;
    });
}

namespace {

// Takes back the batch at ids[at] where it is one to take back; the command then ends with
// it (taken back, refused, or not confirmed): nothing. Where it is none (undone already,
// under way, waiting to be recovered, unreadable, renaming nothing, held by another
// window), it gives why (empty where a box has said so), and the undo of the last batch
// goes on with the one before.
std::optional<QString> undoBatchAt(const QList<QByteArray> &ids, qsizetype at, WorkLists &lists,
                                   UserDialogs &dialogs, const platform::Services &services)
{
    const QByteArray &id = ids.at(at);
    const auto state = RenameJournal::savedState(services.store, id);
    // Undone already; or running here or in another process, or waiting to be
    // recovered at the next start: not this command's to take back.
    if (state == State::Undone)
        return Messages::batchAlreadyUndone();
    if (state && *state != State::Finished)
        return Messages::batchNotFinished();
    Outcome<RenameJournal> loaded = RenameJournal::load(services.store, id);
    if (!loaded) {
        if (loaded.failure().systemError == ENOENT)
            return Messages::noSuchBatch(QString::fromLatin1(id));
        dialogs.error(Messages::journalSkipped(), loaded.failure().reason);
        return QString(); // told
    }
    RenameJournal journal = std::move(loaded).value();
    const qsizetype files = journal.countOutcome(PairOutcome::Done);
    if (journal.state != State::Finished)
        return Messages::batchNotFinished();
    if (files == 0)
        return Messages::batchRenamedNothing();
    if (const auto later = laterBatchOverFiles(journal, ids.mid(at + 1), services.store)) {
        dialogs.error(Messages::undoLaterFirst(),
                      Messages::batchDetails(shownFolder(*later), shownTime(*later)));
        return std::nullopt;
    }
    // Held from the question to the end, so that another window cannot take the same
    // batch back meanwhile.
    Outcome<std::unique_ptr<platform::AppendedFile>> lock =
        services.store.lock(RenameJournal::marksName(id));
    if (!lock && lock.failure().systemError == EWOULDBLOCK)
        return Messages::batchNotFinished();

    // The folder by its bytes: another whose name only reads the same is not this one.
    if (cleanFolderPath(lists.currentDirectoryPath()) != cleanFolderPath(journal.folder) &&
        !lists.openDirectory(journal.folder)) {
        dialogs.error(Messages::cannotOpenFolder(shownFolder(journal)));
        journal.dropMarks(services.store);
        return std::nullopt;
    }
    if (!dialogs.confirm(Messages::confirmUndo(),
                         Messages::undoDetails(shownFolder(journal), shownTime(journal), files))) {
        journal.dropMarks(services.store);
        return std::nullopt;
    }
    takeBack(journal, lists, dialogs, services);
    return std::nullopt;
}

} // namespace

void undoLastRename(WorkLists &lists, UserDialogs &dialogs, const platform::Services &services)
{
    const QList<QByteArray> ids = JournalHistory::batchIds(services.store);
    for (qsizetype i = ids.size() - 1; i >= 0; --i) {
        if (!undoBatchAt(ids, i, lists, dialogs, services))
            return;
    }
}

void undoRenameBatch(WorkLists &lists, UserDialogs &dialogs, const platform::Services &services,
                     const QByteArray &batchId)
{
    const QList<QByteArray> ids = JournalHistory::batchIds(services.store);
    const qsizetype at = ids.indexOf(batchId);
    if (at < 0) {
        dialogs.error(Messages::noSuchBatch(QString::fromLatin1(batchId)));
        return;
    }
    if (const std::optional<QString> passedOver = undoBatchAt(ids, at, lists, dialogs, services);
        passedOver && !passedOver->isEmpty())
        dialogs.error(Messages::batchNotUndone(), *passedOver);
}
