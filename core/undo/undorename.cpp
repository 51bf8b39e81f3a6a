#include "core/undo/undorename.h"

#include "core/base/messages.h"
#include "core/base/userdialogs.h"
#include "core/journal/renamejournal.h"
#include "core/listing/folderpath.h"
#include "core/listing/worklists.h"
#include "core/platform/services.h"
#include "core/undo/journalreplay.h"

#include <QDir>

bool canUndoRename(const platform::FileStore &store)
{
    const auto state = RenameJournal::savedState(store);
    return state && *state != RenameJournal::State::Undone;
}

void undoLastRename(WorkLists &lists, UserDialogs &dialogs, const platform::Services &services)
{
    Outcome<std::optional<RenameJournal>> loaded = RenameJournal::load(services.store);
    if (!loaded) {
        dialogs.error(Messages::journalNotRead(), loaded.failure().reason);
        return;
    }
    std::optional<RenameJournal> journal = std::move(loaded).value();
    if (!journal || journal->state == RenameJournal::State::Undone)
        return;

    // The folder by its bytes: another whose name only reads the same is not this one.
    const QString folder = shownFolderPath(journal->folder);
    if (cleanFolderPath(lists.currentDirectoryPath()) != cleanFolderPath(journal->folder) &&
        !lists.openDirectory(journal->folder)) {
        dialogs.error(Messages::cannotOpenFolder(QDir::toNativeSeparators(folder)));
        return;
    }
    const qsizetype files =
        journal->pairs.size() - journal->countOutcome(RenameJournal::PairOutcome::Failed);
    if (!dialogs.confirm(Messages::confirmUndo(),
                         Messages::undoDetails(QDir::toNativeSeparators(folder), files)))
        return;

    // Marked as under way first, so that an undo cut short is offered again at start-up.
    journal->state = RenameJournal::State::Undoing;
    if (const Outcome<void> saved = journal->save(services.store); !saved) {
        dialogs.error(Messages::journalNotWritten(), saved.failure().reason);
        return;
    }
    const JournalReplay::Result result = JournalReplay::undo(*journal, dialogs, services);
    lists.refreshFiles();
    JournalReplay::tellOutcome(result, dialogs);
}
