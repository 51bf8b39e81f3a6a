#include "core/undo/journalreplay.h"

#include "core/base/messages.h"
#include "core/base/userdialogs.h"
#include "core/listing/folderpath.h"
#include "core/listing/listedfile.h"
#include "core/platform/services.h"
#include "core/rename/renamecontext.h"
#include "core/rename/renamefailure.h"
#include "core/undo/identitycheck.h"
#include "core/undo/undoplan.h"

#include <QSet>

namespace {

void tell(UserDialogs &dialogs, const QByteArray &from, const QByteArray &to,
          const Failure &failure)
{
    dialogs.error(Messages::renameFailed(),
                  RenameFailure::informative(shownFileName(from), shownFileName(to), failure));
}

QString leftAloneLine(const UndoStep &step, const QString &reason)
{
    return Messages::pairLeftAlone(shownFileName(step.from), shownFileName(step.to), reason);
}

} // namespace

JournalReplay::Result JournalReplay::run(const RenameJournal &journal, Mode mode,
                                         UserDialogs &dialogs, const platform::Services &services)
{
    Result result;
    // One reading of the folder serves the whole journal: the context keeps its names up
    // to date as the steps rename.
    RenameContext context(services.fileSystem, journal.folder);
    if (const Outcome<void> read = context.readNames(); !read) {
        dialogs.error(Messages::cannotOpenFolder(shownFolderPath(journal.folder)),
                      read.failure().reason);
        result.stopped = true;
        return result;
    }
    IdentityCheck identity(services.fileSystem, journal.folder);
    const qsizetype n = journal.pairs.size();
    dialogs.progress(0, n);
    for (qsizetype i = n - 1; i >= 0; --i) {
        const RenameJournal::Pair &pair = journal.pairs.at(i);
        const UndoStep step =
            mode == Mode::Undo ? planUndo(pair, context.names()) : planKeep(pair, context.names());
        dialogs.progress(n - i, n);
        if (step.kind == UndoStep::Kind::Nothing)
            continue;
        ++result.needed;
        if (step.kind == UndoStep::Kind::Refuse) {
            result.leftAlone.append(leftAloneLine(step, Failure::fromErrno(step.error).reason));
            continue;
        }
        // Only the file the batch renamed goes back: another one put under its name since
        // stays where it is, and so does one the journal does not know, unless it is under
        // the batch's own temporary name, which nothing but the batch gives a file.
        if (!pair.identity && step.from != pair.temporaryName) {
            result.leftAlone.append(leftAloneLine(step, Messages::fileNotKnown()));
            continue;
        }
        if (pair.identity && !identity.stillIs(step.from, *pair.identity)) {
            result.leftAlone.append(leftAloneLine(step, Messages::fileReplaced()));
            continue;
        }
        Outcome<void> renamed = context.rename(step.from, step.to, step.temporaryName, i);
        if (!renamed && !step.fallback.isEmpty())
            renamed = context.rename(step.from, step.fallback, {}, i);
        if (renamed) {
            ++result.done;
            continue;
        }
        tell(dialogs, step.from, step.to, renamed.failure());
        if (context.concernsFolder(renamed.failure())) {
            result.stopped = true;
            break;
        }
    }
    // A letter-case change the file system did not take renamed nothing after all.
    for (const RenameContext::LetterCaseChange &change : context.unconfirmedLetterCase()) {
        --result.done;
        tell(dialogs, change.oldName, change.newName, Failure{0, Messages::letterCaseNotTaken()});
    }
    return result;
}

JournalReplay::Result JournalReplay::undo(RenameJournal &journal, UserDialogs &dialogs,
                                          const platform::Services &services)
{
    const Result result = run(journal, Mode::Undo, dialogs, services);
    (void)journal.settle(result.stopped ? RenameJournal::State::Finished
                                        : RenameJournal::State::Undone,
                         services.store);
    return result;
}

void JournalReplay::tellOutcome(const Result &result, UserDialogs &dialogs)
{
    if (result.done == result.needed && !result.stopped)
        dialogs.information(Messages::undoDone(result.done));
    else if (result.leftAlone.isEmpty())
        dialogs.warning(Messages::undoDoneWithErrors(result.done, result.needed));
    else
        dialogs.warningWithDetails(Messages::undoDoneWithErrors(result.done, result.needed),
                                   Messages::pairsLeftAlone(result.leftAlone.size()),
                                   result.leftAlone.join(u'\n'));
}

void JournalReplay::tellLeftAlone(const Result &result, UserDialogs &dialogs)
{
    if (!result.leftAlone.isEmpty())
        dialogs.warningWithDetails(Messages::recoveryLeftPairs(),
                                   Messages::pairsLeftAlone(result.leftAlone.size()),
                                   result.leftAlone.join(u'\n'));
}

qsizetype JournalReplay::countDone(RenameJournal &journal, const platform::FileSystem &fileSystem,
                                   bool resolve)
{
    using Outcome = RenameJournal::PairOutcome;
    RenameContext context(fileSystem, journal.folder);
    const bool read = journal.countOutcome(Outcome::Unknown) > 0 && context.readNames().ok();
    qsizetype done = 0;
    for (RenameJournal::Pair &pair : journal.pairs) {
        if (pair.outcome == Outcome::Unknown && read) {
            const bool seen =
                context.names().contains(pair.newName) && !context.names().contains(pair.oldName);
            if (resolve)
                pair.outcome = seen ? Outcome::Done : Outcome::Failed;
            done += seen ? 1 : 0;
        } else {
            done += pair.outcome == Outcome::Done ? 1 : 0;
        }
    }
    return done;
}
