#include "core/undo/recovery.h"

#include "core/base/messages.h"
#include "core/base/userdialogs.h"
#include "core/journal/renamejournal.h"
#include "core/listing/folderpath.h"
#include "core/platform/services.h"
#include "core/undo/journalreplay.h"

#include <QDir>

void recoverInterruptedRename(UserDialogs &dialogs, const platform::Services &services)
{
    const auto state = RenameJournal::savedState(services.store);
    if (state != RenameJournal::State::Running && state != RenameJournal::State::Undoing)
        return;
    Outcome<std::optional<RenameJournal>> loaded = RenameJournal::load(services.store);
    if (!loaded || !loaded.value()) {
        dialogs.error(Messages::journalNotRead(), loaded ? QString() : loaded.failure().reason);
        return;
    }
    RenameJournal journal = *std::move(loaded).value();
    const QString folder = QDir::toNativeSeparators(shownFolderPath(journal.folder));

    if (dialogs.ask(Messages::askRecover(folder))) {
        journal.state = RenameJournal::State::Undoing;
        // A journal that cannot be updated still says "interrupted": the question comes
        // again at the next start, and taking back twice is harmless.
        (void)journal.save(services.store);
        JournalReplay::tellOutcome(JournalReplay::undo(journal, dialogs, services), dialogs);
        return;
    }
    JournalReplay::run(journal, JournalReplay::Mode::Keep, dialogs, services);
    if (const Outcome<void> saved = journal.settle(RenameJournal::State::Finished, services.store);
        !saved)
        dialogs.error(Messages::journalNotWritten(), saved.failure().reason);
}
