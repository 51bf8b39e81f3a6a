#include "core/undorename.h"

#include "core/journalreplay.h"
#include "core/messages.h"
#include "core/renamejournal.h"
#include "core/userdialogs.h"
#include "core/worklists.h"

#include <QDir>
#include <QFile>

bool canUndoRename()
{
    const auto state = RenameJournal::savedState();
    return state && *state != RenameJournal::State::Undone;
}

void undoLastRename(WorkLists &lists, UserDialogs &dialogs)
{
    Outcome<std::optional<RenameJournal>> loaded = RenameJournal::load();
    if (!loaded) {
        dialogs.error(Messages::journalNotRead(), loaded.failure().reason);
        return;
    }
    std::optional<RenameJournal> journal = std::move(loaded).value();
    if (!journal || journal->state == RenameJournal::State::Undone)
        return;

    const QString folder = QFile::decodeName(journal->folder);
    if (QDir::cleanPath(lists.currentDirectory()) != QDir::cleanPath(folder) &&
        !lists.openDirectory(folder)) {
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
    if (const Outcome<void> saved = journal->save(); !saved) {
        dialogs.error(Messages::journalNotWritten(), saved.failure().reason);
        return;
    }
    const JournalReplay::Result result =
        JournalReplay::run(*journal, JournalReplay::Mode::Undo, dialogs);
    // After a failure of the folder itself (read-only, gone) the undo can be tried again
    // once the folder is back; otherwise it is over, whatever could not be taken back.
    journal->state = result.stopped ? RenameJournal::State::Finished : RenameJournal::State::Undone;
    if (const Outcome<void> saved = journal->save(); saved)
        RenameJournal::dropMarks();

    lists.refreshFiles();
    if (result.done == result.needed && !result.stopped)
        dialogs.information(Messages::undoDone(result.done));
    else
        dialogs.warning(Messages::undoDoneWithErrors(result.done, result.needed));
}
