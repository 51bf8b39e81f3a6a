#include "core/undo/journalreplay.h"

#include "core/base/messages.h"
#include "core/base/userdialogs.h"
#include "core/listing/folderpath.h"
#include "core/listing/listedfile.h"
#include "core/platform/services.h"
#include "core/rename/renamecontext.h"
#include "core/rename/renamefailure.h"
#include "core/undo/folderbelow.h"
#include "core/undo/identitycheck.h"
#include "core/undo/undoplan.h"

#include <QHash>
#include <QSet>

#include <cerrno>
#include <optional>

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

// The step for the journal's pair i, whose pair before is not yet replayed.
UndoStep planFor(JournalReplay::Mode mode, const RenameJournal &journal, qsizetype i,
                 const QSet<QByteArray> &names)
{
    const RenameJournal::Pair &pair = journal.pairs.at(i);
    return mode == JournalReplay::Mode::Undo
               ? planUndo(pair, names, i > 0 ? &journal.pairs.at(i - 1) : nullptr)
               : planKeep(pair, names);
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

// Keeping a batch as it is: a file moved out of its temporary name, or on along its
// rotation, landed at; the journal knows whether it has its new name, for a later undo.
void kept(RenameJournal::Pair &pair, const QByteArray &landedAt, const platform::FileIdentity &now)
{
    if (landedAt != pair.newName) {
        pair.outcome = PairOutcome::Failed;
        return;
    }
    pair.outcome = PairOutcome::Done;
    takeIdentity(pair, now);
}

// The pairs of the journal (all in its folder), last first; the progress goes on from done
// of total.
JournalReplay::Result runInFolder(RenameJournal &journal, JournalReplay::Mode mode,
                                  UserDialogs &dialogs, const platform::Services &services,
                                  qsizetype progressDone, qsizetype progressTotal)
{
    using Mode = JournalReplay::Mode;
    using Result = JournalReplay::Result;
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
    const auto before = [&](qsizetype k) { return k > 0 ? &journal.pairs.at(k - 1) : nullptr; };

    // Only the file the batch renamed goes back: another one put under its name since stays
    // where it is, and so does one the journal does not know, unless it is under the
    // batch's own temporary name, which nothing but the batch gives a file. The look also
    // tells the rename which entry it is to move; where the file is not the batch's, the
    // pair is left alone.
    const auto lookAt = [&](const RenameJournal::Pair &pair,
                            const UndoStep &step) -> std::optional<platform::FileIdentity> {
        if (!pair.identity && step.from != pair.temporaryName) {
            result.leftAlone.append(leftAloneLine(step, Messages::fileNotKnown()));
            return std::nullopt;
        }
        const Outcome<platform::EntryStatus> found = identity.look(step.from);
        if (!found) {
            result.leftAlone.append(leftAloneLine(step, found.failure().reason));
            return std::nullopt;
        }
        if (!identity.isBatchsFile(pair, step.from, found.value().identity, startedNs)) {
            result.leftAlone.append(leftAloneLine(step, Messages::fileReplaced()));
            ++result.replaced;
            return std::nullopt;
        }
        return found.value().identity;
    };
    // Undo: a file that got its old name back.
    const auto takenBack = [&](const RenameJournal::Pair &pair, const platform::FileIdentity &now) {
        ++result.done;
        if (pair.identity && *pair.identity != now)
            result.takenBack.append({journal.folder, pair.oldName, *pair.identity, now});
    };

    // Undo: the rotations' openers under their temporary names, by the old names they wait
    // for. Each goes home as soon as the pair before it gives that name up, or at the end;
    // true once it is settled.
    QHash<QByteArray, qsizetype> waiting;
    const auto comeHome = [&](qsizetype k, bool last) {
        RenameJournal::Pair &pair = journal.pairs[k];
        const Outcome<platform::EntryStatus> found = identity.look(pair.temporaryName);
        if (!found) {
            if (last)
                result.leftAlone.append(leftAloneLine(
                    {UndoStep::Kind::Rename, pair.temporaryName, pair.oldName, {}, {}, 0},
                    found.failure().reason));
            return last;
        }
        const platform::FileIdentity &now = found.value().identity;
        const Outcome<platform::FileIdentity> home =
            context.rename(pair.temporaryName, pair.oldName, {}, k, &now);
        if (home) {
            takenBack(pair, home.value());
            return true;
        }
        if (!last)
            return false;
        if (context.rename(pair.temporaryName, pair.newName, {}, k, &now)) {
            // Its old name is another file's now: it keeps the name the batch gave it.
            result.leftAlone.append(
                leftAloneLine({UndoStep::Kind::Rename, pair.newName, pair.oldName, {}, {}, 0},
                              home.failure().reason));
            return true;
        }
        tell(dialogs, pair.temporaryName, pair.oldName,
             Failure{home.failure().systemError,
                     Messages::leftUnderTemporaryName(home.failure().reason,
                                                      QString::fromLatin1(pair.temporaryName))});
        // The journal still knows the temporary name: the undo is offered again.
        ++result.replaced;
        return true;
    };
    const auto putAside = [&](qsizetype k, const platform::FileIdentity &found) {
        RenameJournal::Pair &pair = journal.pairs[k];
        const bool aside = context.rename(pair.newName, pair.temporaryName, {}, k, &found).ok();
        if (aside)
            waiting.insert(pair.oldName, k);
        return aside;
    };

    // Keep: the rotation the opener at k opens was cut short with the opener under its
    // temporary name and both its names taken; it goes on to its end, as the batch would
    // have gone, each of its pairs not done yet taking its new name. True where they all
    // have it.
    const auto completeRotation = [&](qsizetype k) {
        for (const qsizetype j : rotationOf(journal.pairs, k)) {
            RenameJournal::Pair &pair = journal.pairs[j];
            if (context.names().contains(pair.newName))
                continue;
            const UndoStep step{UndoStep::Kind::Rename, pair.oldName, pair.newName, {}, {}, 0};
            const std::optional<platform::FileIdentity> found = lookAt(pair, step);
            if (!found)
                return false;
            const Outcome<platform::FileIdentity> renamed =
                context.rename(pair.oldName, pair.newName, pair.temporaryName, j, &*found);
            if (!renamed) {
                tell(dialogs, pair.oldName, pair.newName, renamed.failure());
                return false;
            }
            kept(pair, pair.newName, renamed.value());
        }
        return true;
    };

    const qsizetype n = journal.pairs.size();
    dialogs.progress(progressDone, progressTotal);
    qsizetype i = n - 1;
    for (; i >= 0; --i) {
        RenameJournal::Pair &pair = journal.pairs[i];
        const UndoStep step = planFor(mode, journal, i, context.names());
        dialogs.progress(progressDone + n - i, progressTotal);
        if (step.kind == UndoStep::Kind::Nothing)
            continue;
        ++result.needed;
        if (step.kind == UndoStep::Kind::Refuse) {
            result.leftAlone.append(leftAloneLine(step, Failure::fromErrno(step.error).reason));
            continue;
        }
        if (step.kind == UndoStep::Kind::Wait) {
            waiting.insert(pair.oldName, i);
            continue;
        }
        const std::optional<platform::FileIdentity> found = lookAt(pair, step);
        if (!found)
            continue;
        Outcome<platform::FileIdentity> renamed =
            context.rename(step.from, step.to, step.temporaryName, i, &*found);
        if (step.kind == UndoStep::Kind::Aside && renamed) {
            waiting.insert(pair.oldName, i);
            continue;
        }
        QByteArray landedAt = step.to;
        // Where the file system ignores case, a rotation's opener may find its old name
        // held in other letter case by the pair before it: it waits like any opener.
        if (!renamed && mode == Mode::Undo && step.kind == UndoStep::Kind::Rename &&
            renamed.failure().systemError == EEXIST && step.from == pair.newName &&
            opensRotation(pair, before(i)) && putAside(i, *found))
            continue;
        if (!renamed && !step.fallback.isEmpty()) {
            renamed = context.rename(step.from, step.fallback, {}, i, &*found);
            landedAt = step.fallback;
        }
        // Keeping a rotation cut short whose opener finds both its names taken: the
        // rotation goes on to its end, and the opener then takes its new name.
        if (!renamed && mode == Mode::Keep && opensRotation(pair, before(i)) &&
            completeRotation(i)) {
            renamed = context.rename(step.from, step.to, {}, i, &*found);
            landedAt = step.to;
        }
        if (renamed) {
            if (mode == Mode::Keep) {
                ++result.done;
                kept(pair, landedAt, renamed.value());
            } else {
                takenBack(pair, renamed.value());
                // The name given up may be what an opener waits for.
                if (const auto opener = waiting.constFind(step.from);
                    opener != waiting.constEnd() && comeHome(opener.value(), false))
                    waiting.erase(opener);
            }
            continue;
        }
        tell(dialogs, step.from, step.to, renamed.failure());
        if (context.concernsFolder(renamed.failure())) {
            result.stopped = true;
            break;
        }
    }
    // Whatever still waits goes home now, or back to its new name where its old one is
    // another file's.
    for (auto left = waiting.cbegin(); left != waiting.cend(); ++left)
        (void)comeHome(left.value(), true);
    // What waited for the steps the failure of the folder cut short counts as needed: the
    // closing box tells how many files did not get their names.
    for (qsizetype k = i - 1; result.stopped && k >= 0; --k) {
        if (planFor(mode, journal, k, context.names()).kind != UndoStep::Kind::Nothing)
            ++result.needed;
    }
    // A letter-case change the file system did not take renamed nothing after all.
    for (const RenameContext::LetterCaseChange &change : context.unconfirmedLetterCase()) {
        --result.done;
        tell(dialogs, change.oldName, change.newName, Failure{0, Messages::letterCaseNotTaken()});
    }
    return result;
}

// The pairs of one folder in a journal of several: they stand together, as the batch
// renamed folder by folder.
struct FolderPairs {
    quint32 folder;
    qsizetype first;
    qsizetype end;
};
std::vector<FolderPairs> pairsByFolder(const RenameJournal &journal)
{
    std::vector<FolderPairs> runs;
    for (qsizetype i = 0; i < journal.pairs.size(); ++i) {
        const quint32 folder = journal.pairs.at(i).folder;
        if (runs.empty() || runs.back().folder != folder)
            runs.push_back({folder, i, i});
        runs.back().end = i + 1;
    }
    return runs;
}

// The journal of one folder's pairs, moved out of a journal of several and back again.
class FolderPart {
public:
    FolderPart(RenameJournal &whole, const FolderPairs &run) : m_whole(whole), m_run(run)
    {
        m_part.batchId = whole.batchId;
        m_part.state = whole.state;
        m_part.folder = whole.folders.value(qsizetype(run.folder), whole.folder);
        m_part.pairs.reserve(run.end - run.first);
        for (qsizetype i = run.first; i < run.end; ++i)
            m_part.pairs.append(std::move(whole.pairs[i]));
    }
    ~FolderPart()
    {
        for (qsizetype i = m_run.first; i < m_run.end; ++i) {
            RenameJournal::Pair &pair = m_whole.pairs[i];
            pair = std::move(m_part.pairs[i - m_run.first]);
            pair.folder = m_run.folder;
        }
    }
    FolderPart(const FolderPart &) = delete;
    FolderPart &operator=(const FolderPart &) = delete;

    RenameJournal &journal() { return m_part; }

private:
    RenameJournal &m_whole;
    FolderPairs m_run;
    RenameJournal m_part;
};

} // namespace

JournalReplay::Result JournalReplay::run(RenameJournal &journal, Mode mode, UserDialogs &dialogs,
                                         const platform::Services &services)
{
    const qsizetype n = journal.pairs.size();
    if (journal.folders.isEmpty())
        return runInFolder(journal, mode, dialogs, services, 0, n);
    // Last folder first, as the pairs go back last first; a folder that stops does not
    // stop the others.
    Result all;
    const std::vector<FolderPairs> runs = pairsByFolder(journal);
    qsizetype progressed = 0;
    for (auto run = runs.crbegin(); run != runs.crend(); ++run) {
        FolderPart part(journal, *run);
        // A folder the way to which leaves the chosen one is not gone into: its pairs wait,
        // as those of a folder that cannot be opened.
        if (const Outcome<void> below =
                reachedBelow(services.fileSystem, journal.folder, part.journal().folder);
            !below) {
            dialogs.error(Messages::cannotOpenFolder(shownFolderPath(part.journal().folder)),
                          below.failure().reason);
            all.stopped = true;
            if (mode == Mode::Undo)
                all.needed += part.journal().countOutcome(PairOutcome::Done);
            progressed += run->end - run->first;
            continue;
        }
        const Result one = runInFolder(part.journal(), mode, dialogs, services, progressed, n);
        progressed += run->end - run->first;
        all.needed += one.needed;
        all.done += one.done;
        all.stopped = all.stopped || one.stopped;
        all.leftAlone += one.leftAlone;
        all.replaced += one.replaced;
        all.takenBack += one.takenBack;
    }
    return all;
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
    // When the folder could not be read, both counts are 0, so stopped is what keeps that from
    // being told as success.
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
    if (journal.folders.isEmpty())
        return countDoneInFolder(journal, fileSystem, resolve);
    qsizetype done = 0;
    for (const FolderPairs &run : pairsByFolder(journal)) {
        FolderPart part(journal, run);
        // Where the way leaves the chosen folder, only the pairs known to be done count.
        done += reachedBelow(fileSystem, journal.folder, part.journal().folder)
                    ? countDoneInFolder(part.journal(), fileSystem, resolve)
                    : part.journal().countOutcome(PairOutcome::Done);
    }
    return done;
}

qsizetype JournalReplay::countDoneInFolder(RenameJournal &journal,
                                           const platform::FileSystem &fileSystem, bool resolve)
{
    RenameContext context(fileSystem, journal.folder);
    if (journal.countOutcome(PairOutcome::Unknown) == 0 || !context.readNames())
        return journal.countOutcome(PairOutcome::Done);
    IdentityCheck identity(fileSystem, journal.folder);
    const qint64 startedNs = batchStartNs(journal);
    // The names as an undo finds them going back, last pair first: in a chain or a rotation
    // a pair done shows its new name without its old one only once the pairs after it are
    // taken back. A pair seen done is an undo's rename from its new name.
    QSet<QByteArray> names = context.names();
    qsizetype done = 0;
    for (qsizetype i = journal.pairs.size() - 1; i >= 0; --i) {
        RenameJournal::Pair &pair = journal.pairs[i];
        const bool known = pair.outcome != PairOutcome::Unknown;
        bool seen = pair.outcome == PairOutcome::Done;
        if (!known) {
            const UndoStep step = planUndo(pair, names, i > 0 ? &journal.pairs.at(i - 1) : nullptr);
            seen = step.from == pair.newName &&
                   (step.kind == UndoStep::Kind::Rename || step.kind == UndoStep::Kind::Aside);
        }
        if (seen) {
            ++done;
            names.remove(pair.newName);
            names.insert(pair.oldName);
        }
        if (known || !resolve)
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
