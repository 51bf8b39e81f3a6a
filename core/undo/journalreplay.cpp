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

using PairOutcome = RenameJournal::PairOutcome;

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

UndoStep planFor(JournalReplay::Mode mode, const RenameJournal::Pair &pair,
                 const QSet<QByteArray> &names)
{
    return mode == JournalReplay::Mode::Undo ? planUndo(pair, names) : planKeep(pair, names);
}

// When the batch began, in ns since 1970; 0 where its id tells no time.
qint64 batchStartNs(const RenameJournal &journal)
{
    const QDateTime started = journal.startedAt();
    return started.isValid() ? started.toMSecsSinceEpoch() * 1000 * 1000 : 0;
}

// The pair's file as it is under its new name now becomes what the journal knows of it.
void takeIdentity(RenameJournal::Pair &pair, const platform::FileIdentity &now)
{
    if (pair.identity == now)
        pair.renamedIdentity.reset();
    else
        pair.renamedIdentity = now;
}

} // namespace

JournalReplay::Result JournalReplay::run(RenameJournal &journal, Mode mode, UserDialogs &dialogs,
                                         const platform::Services &services)
{
    Result result;
    // One reading of the folder serves the whole journal: the context keeps its names up
    // to date as the steps rename.
    RenameContext context(services.fileSystem, journal.folder);
    if (const Outcome<void> read = context.readNames(); !read) {
        dialogs.error(Messages::cannotOpenFolder(shownFolderPath(journal.folder)),
                      read.failure().reason);
        result.stopped = true;
        // Nothing is known of the folder: what waited are the pairs known to be done.
        if (mode == Mode::Undo)
            result.needed = journal.countOutcome(PairOutcome::Done);
        return result;
    }
    IdentityCheck identity(services.fileSystem, journal.folder);
    const qint64 startedNs = batchStartNs(journal);
    const qsizetype n = journal.pairs.size();
    dialogs.progress(0, n);
    qsizetype i = n - 1;
    for (; i >= 0; --i) {
        RenameJournal::Pair &pair = journal.pairs[i];
        const UndoStep step = planFor(mode, pair, context.names());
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
        // the batch's own temporary name, which nothing but the batch gives a file. The look
        // also tells the rename which entry it is to move.
        if (!pair.identity && step.from != pair.temporaryName) {
            result.leftAlone.append(leftAloneLine(step, Messages::fileNotKnown()));
            continue;
        }
        const Outcome<platform::EntryStatus> found = identity.look(step.from);
        if (!found) {
            result.leftAlone.append(leftAloneLine(step, found.failure().reason));
            continue;
        }
        const platform::FileIdentity &before = found.value().identity;
        if (!identity.isBatchsFile(pair, step.from, before, startedNs)) {
            result.leftAlone.append(leftAloneLine(step, Messages::fileReplaced()));
            ++result.replaced;
            continue;
        }
        Outcome<platform::FileIdentity> renamed =
            context.rename(step.from, step.to, step.temporaryName, i, &before);
        QByteArray landedAt = step.to;
        if (!renamed && !step.fallback.isEmpty()) {
            renamed = context.rename(step.from, step.fallback, {}, i, &before);
            landedAt = step.fallback;
        }
        if (renamed) {
            ++result.done;
            if (mode == Mode::Keep && landedAt == pair.newName)
                takeIdentity(pair, renamed.value());
            else if (mode == Mode::Undo && pair.identity && *pair.identity != renamed.value())
                result.takenBack.append({landedAt, *pair.identity, renamed.value()});
            continue;
        }
        tell(dialogs, step.from, step.to, renamed.failure());
        if (context.concernsFolder(renamed.failure())) {
            result.stopped = true;
            break;
        }
    }
    // What waited for the steps the failure of the folder cut short counts as needed: the
    // closing box tells how many files did not get their names.
    for (qsizetype k = i - 1; result.stopped && k >= 0; --k) {
        if (planFor(mode, journal.pairs.at(k), context.names()).kind != UndoStep::Kind::Nothing)
            ++result.needed;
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
    const bool again = result.stopped || result.replaced > 0;
    (void)journal.settle(again ? RenameJournal::State::Finished : RenameJournal::State::Undone,
                         services.store);
    updateOlderBatchIdentities(journal, result.takenBack, services);
    return result;
}

Outcome<void> JournalReplay::keepAsItIs(RenameJournal &journal, platform::FileStore &store)
{
    return journal.settle(RenameJournal::State::Undone, store);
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

bool JournalReplay::askToRetry(const Result &result, UserDialogs &dialogs)
{
    return dialogs.retryOrKeep(Messages::filesNotTakenBack(result.needed - result.done),
                               Messages::undoDoneWithErrors(result.done, result.needed),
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
    RenameContext context(fileSystem, journal.folder);
    const bool read = journal.countOutcome(PairOutcome::Unknown) > 0 && context.readNames().ok();
    IdentityCheck identity(fileSystem, journal.folder);
    const qint64 startedNs = batchStartNs(journal);
    qsizetype done = 0;
    for (RenameJournal::Pair &pair : journal.pairs) {
        if (pair.outcome != PairOutcome::Unknown || !read) {
            done += pair.outcome == PairOutcome::Done ? 1 : 0;
            continue;
        }
        const bool seen =
            context.names().contains(pair.newName) && !context.names().contains(pair.oldName);
        done += seen ? 1 : 0;
        if (!resolve)
            continue;
        // Its identity from before the rename would not know the file again where the
        // driver gave it a new time; the look is taken while the outcome is still unknown.
        if (seen && pair.identity && !identity.stableInodes()) {
            if (const Outcome<platform::EntryStatus> now = identity.look(pair.newName);
                now && identity.isBatchsFile(pair, pair.newName, now.value().identity, startedNs))
                takeIdentity(pair, now.value().identity);
        }
        pair.outcome = seen ? PairOutcome::Done : PairOutcome::Failed;
    }
    return done;
}
