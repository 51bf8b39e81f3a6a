#include "core/undo/recovery.h"

#include "core/base/messages.h"
#include "core/base/userdialogs.h"
#include "core/journal/journalhistory.h"
#include "core/journal/renamejournal.h"
#include "core/listing/folderpath.h"
#include "core/platform/services.h"
#include "core/undo/journalreplay.h"

#include <QDir>

#include <cerrno>

namespace {

QString shownFolder(const RenameJournal &journal)
{
    return QDir::toNativeSeparators(shownFolderPath(journal.folder));
}

// Takes the batch back, or keeps it as it is; true unless it stopped on a failure of its
// folder.
bool settleBatch(RenameJournal &journal, bool takeBack, UserDialogs &dialogs,
                 const platform::Services &services, bool tell)
{
    if (takeBack) {
        journal.state = RenameJournal::State::Undoing;
        // A journal that cannot be updated still says "interrupted": the question comes
        // again at the next start, and taking back twice is harmless.
        (void)journal.save(services.store);
        const JournalReplay::Result result = JournalReplay::undo(journal, dialogs, services);
        if (tell)
            JournalReplay::tellOutcome(result, dialogs);
        else
            JournalReplay::tellLeftAlone(result, dialogs);
        return !result.stopped;
    }
    JournalReplay::tellLeftAlone(
        JournalReplay::run(journal, JournalReplay::Mode::Keep, dialogs, services), dialogs);
    // Kept for a later undo, which then knows which pairs were done.
    JournalReplay::countDone(journal, services.fileSystem, true);
    if (const Outcome<void> saved = journal.settle(RenameJournal::State::Finished, services.store);
        !saved) {
        dialogs.error(Messages::journalNotWritten(), saved.failure().reason);
        return false;
    }
    return true;
}

} // namespace

QByteArray recoverInterruptedRenames(UserDialogs &dialogs, const platform::Services &services)
{
    QByteArray lastFolder;
    for (const QByteArray &id : JournalHistory::markedBatchIds(services.store)) {
        const auto state = RenameJournal::savedState(services.store, id);
        if (state != RenameJournal::State::Running && state != RenameJournal::State::Undoing)
            continue;
        // Held while this start settles the batch; held by another process, the batch is
        // that process's, running now.
        Outcome<std::unique_ptr<platform::AppendedFile>> lock =
            services.store.lock(RenameJournal::marksName(id));
        if (!lock && lock.failure().systemError == EWOULDBLOCK)
            continue;
        Outcome<RenameJournal> loaded = RenameJournal::load(services.store, id);
        if (!loaded) {
            if (loaded.failure().systemError != ENOENT)
                dialogs.error(Messages::journalNotRead(), loaded.failure().reason);
            continue;
        }
        RenameJournal journal = std::move(loaded).value();
        if (journal.isUnfinished(services.store)) {
            // Its marks tell what was done: an undo is finished, a batch kept as it is.
            settleBatch(journal, journal.state == RenameJournal::State::Undoing, dialogs, services,
                        false);
            dialogs.information(Messages::journalWasNotFinished(shownFolder(journal)));
            continue;
        }
        const qsizetype done = JournalReplay::countDone(journal, services.fileSystem);
        const bool yes = dialogs.ask(Messages::askRecover(shownFolder(journal)),
                                     Messages::renamedOf(done, journal.pairs.size()));
        if (settleBatch(journal, yes, dialogs, services, yes))
            lastFolder = journal.folder;
    }
    return lastFolder;
}
