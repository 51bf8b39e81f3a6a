/*
 * Settles a rename batch the saved journal still shows as under way: the user chooses to take it
 * back or keep it, JournalReplay carries that out, and the journal is saved in a state that no
 * longer raises the question.
 */
#include "core/recovery.h"

#include "core/journalreplay.h"
#include "core/messages.h"
#include "core/renamejournal.h"
#include "core/userdialogs.h"

#include <QDir>
#include <QFile>

void recoverInterruptedRename(UserDialogs &dialogs)
{
    const auto state = RenameJournal::savedState();
    // An undo cut short leaves Undoing behind, so it is offered again like an interrupted rename.
    if (state != RenameJournal::State::Running && state != RenameJournal::State::Undoing)
        return;
    Outcome<std::optional<RenameJournal>> loaded = RenameJournal::load();
    // A load that succeeds without holding a journal is reported too, with an empty reason.
    if (!loaded || !loaded.value()) {
        dialogs.error(Messages::journalNotRead(), loaded ? QString() : loaded.failure().reason);
        return;
    }
    RenameJournal journal = *std::move(loaded).value();
    const QString folder = QDir::toNativeSeparators(QFile::decodeName(journal.folder));

    if (dialogs.ask(Messages::askRecover(folder))) {
        journal.state = RenameJournal::State::Undoing;
        // A journal that cannot be updated still says "interrupted": the question comes
        // again at the next start, and taking back twice is harmless.
        (void)journal.save();
        const JournalReplay::Result result =
            JournalReplay::run(journal, JournalReplay::Mode::Undo, dialogs);
        journal.state =
            result.stopped ? RenameJournal::State::Finished : RenameJournal::State::Undone;
        // The marks go only once the closing state is saved; a failed save leaves them in place.
        if (journal.save())
            RenameJournal::dropMarks();
        // With 5 needed, 4 done gives the warning, and so does a stop.
        if (result.done == result.needed && !result.stopped)
            dialogs.information(Messages::undoDone(result.done));
        else
            dialogs.warning(Messages::undoDoneWithErrors(result.done, result.needed));
        return;
    }
    JournalReplay::run(journal, JournalReplay::Mode::Keep, dialogs);
    journal.state = RenameJournal::State::Finished;
    if (const Outcome<void> saved = journal.save(); saved)
        RenameJournal::dropMarks();
    else
        dialogs.error(Messages::journalNotWritten(), saved.failure().reason);
}
