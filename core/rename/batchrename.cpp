#include "core/rename/batchrename.h"

#include "core/base/besidework.h"
#include "core/base/freedmemory.h"
#include "core/base/messages.h"
#include "core/base/userdialogs.h"
#include "core/journal/journalhistory.h"
#include "core/journal/journalmarks.h"
#include "core/journal/renamejournal.h"
#include "core/listing/namelines.h"
#include "core/listing/worklists.h"
#include "core/names/writtenname.h"
#include "core/platform/services.h"
#include "core/rename/pairsafterrename.h"
#include "core/rename/renamecontext.h"
#include "core/rename/renamefailure.h"
#include "core/rename/renameorder.h"
#include "core/rename/renamepairlist.h"
#include "core/rename/renamepreflight.h"
#include "core/rename/renamepreview.h"
#include "core/rename/saferename.h"
#include "core/tags/parallelreader.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <vector>

namespace {

// Makes every name the name written (writtenname.h) in place, up to and including the first
// one left empty. Returns the index of that empty name, or -1 when every name holds
// something; changed tells whether any name lost a character.
qsizetype trimUpToFirstEmpty(QStringList &names, bool &changed)
{
    changed = false;
    for (qsizetype i = 0; i < names.size(); ++i) {
        QString trimmed = writtenName(names.at(i));
        if (trimmed.size() != names.at(i).size()) {
            changed = true;
            names[i] = std::move(trimmed);
        }
        if (names.at(i).isEmpty())
            return i;
    }
    return -1;
}

// The first name that repeats an earlier one: the lines of both, or nothing. Exact
// comparison: names that differ only in letter case are different names.
struct Repeat {
    qsizetype first = -1;
    qsizetype second = -1;
};
std::optional<Repeat> firstRepeat(const QStringList &names)
{
    QHash<QString, qsizetype> lineOf;
    lineOf.reserve(names.size());
    for (qsizetype k = 0; k < names.size(); ++k) {
        const auto at = lineOf.constFind(names.at(k));
        if (at != lineOf.constEnd())
            return Repeat{at.value(), k};
        lineOf.insert(names.at(k), k);
    }
    return std::nullopt;
}

// The batch planned once, before the first rename. Each step is a line whose new name
// differs from the file's: the journal's pair holds its old bytes, its new name's UTF-8
// (encoded here, once for the whole pass) and the temporary name it goes through, where it
// changes letter case only or opens a rotation; a name refused before it reaches the file
// system has no pair, since the journal then need not know it.
//
// The steps, and the journal's pairs with them, come in the order of the pass
// (RenameOrder): each line's turn in list order, after the renames it waits for; a rotation
// is a run of steps ending in its opener's. Undo then takes the pairs back last first and
// finds each old name free in time.
struct BatchPlan {
    struct Step {
        qsizetype line = 0;
        qsizetype pair = -1; // in journal.pairs; -1 for a refused name
    };
    // The steps of one rotation, first to last, the last being its opener's.
    struct Rotation {
        qsizetype first = 0;
        qsizetype last = 0;
    };
    RenameJournal journal;
    QList<Step> steps;         // in the order of the pass
    QList<Rotation> rotations; // in the order of the pass
};

// Puts the pairs in the order given (from[k]: where the pair at k comes from), in place:
// each cycle of the order moved round once, so that no second list of the batch's pairs
// is ever made.
void putInOrder(QList<RenameJournal::Pair> &pairs, const std::vector<qsizetype> &from)
{
    std::vector<bool> placed(from.size(), false);
    for (size_t start = 0; start < from.size(); ++start) {
        if (placed[start] || from[start] == qsizetype(start))
            continue;
        RenameJournal::Pair held = std::move(pairs[qsizetype(start)]);
        for (size_t at = start;;) {
            placed[at] = true;
            const auto source = size_t(from[at]);
            if (source == start) {
                pairs[qsizetype(at)] = std::move(held);
                break;
            }
            pairs[qsizetype(at)] = std::move(pairs[qsizetype(source)]);
            at = source;
        }
    }
}

// A line keeps its file as it is where the bytes are the same or it is left as shown
// (listedfile.h). ignoringCase: the folder's file system takes names that differ in letter
// case only for one (RenameContext::ignoresLetterCase). The plan holds what it did before
// the pass had an order, and a pair of numbers per rotation; the order's own tables, some
// 30 bytes a pair, go once it is made.
BatchPlan planBatch(const QByteArray &folder, const QList<ListedFile> &files,
                    const QStringList &names, std::chrono::system_clock::time_point when,
                    bool ignoringCase)
{
    BatchPlan plan{RenameJournal::begin(folder, when), {}, {}};
    QList<RenameJournal::Pair> &pairs = plan.journal.pairs;
    pairs.reserve(files.size());
    // Made in list order, then put in the order of the pass: the line of each pair, and
    // the lines refused for their names.
    std::vector<qsizetype> lineOf;
    lineOf.reserve(size_t(files.size()));
    std::vector<qsizetype> refusedLines;
    for (qsizetype j = 0; j < files.size(); ++j) {
        QByteArray newName = fittedUtf8(names.at(j));
        const QByteArray &oldName = files.at(j).name;
        if (oldName == newName || isLeftAsShown(files.at(j), names.at(j)))
            continue;
        // The same refusals as the rename's own, so that every pair that reaches the file
        // system is in the journal and can be taken back.
        if (isUnsafeFileName(newName) || !isListableName(oldName)) {
            refusedLines.push_back(j);
            continue;
        }
        lineOf.push_back(j);
        pairs.append({oldName, std::move(newName), {}, RenameJournal::PairOutcome::Unknown});
    }

    const auto count = qsizetype(lineOf.size());
    RenameOrder order(
        count, [&](qsizetype i) { return QByteArrayView(pairs.at(i).oldName); },
        [&](qsizetype i) { return QByteArrayView(pairs.at(i).newName); }, ignoringCase);
    std::vector<qsizetype> from; // the pair at each place of the pass
    from.reserve(size_t(count));
    plan.steps.reserve(count + qsizetype(refusedLines.size()));
    size_t refused = 0;
    const auto refuseUpTo = [&](qsizetype line) {
        for (; refused < refusedLines.size() && refusedLines[refused] < line; ++refused)
            plan.steps.append({refusedLines[refused], -1});
    };
    for (qsizetype i = 0; i < count; ++i) {
        refuseUpTo(lineOf[size_t(i)]);
        const RenameOrder::Turn turn = order.place(i);
        if (turn.rotation)
            plan.rotations.append(
                {plan.steps.size(), plan.steps.size() + qsizetype(turn.renames.size()) - 1});
        for (const qsizetype placed : turn.renames) {
            plan.steps.append({lineOf[size_t(placed)], qsizetype(from.size())});
            from.push_back(placed);
        }
    }
    refuseUpTo(files.size());
    putInOrder(pairs, from);

    for (RenameJournal::Pair &pair : pairs) {
        if (isCaseOnlyChange(pair.oldName, pair.newName))
            pair.temporaryName = RenameJournal::temporaryName();
    }
    for (const BatchPlan::Rotation &rotation : std::as_const(plan.rotations)) {
        RenameJournal::Pair &opener = pairs[plan.steps.at(rotation.last).pair];
        if (opener.temporaryName.isEmpty())
            opener.temporaryName = RenameJournal::temporaryName();
    }
    return plan;
}

// Each pair's file as the batch finds it, one lookup per pair, before the journal is first
// written: so the journal on disk knows the files also when the batch is cut short. A
// rename mostly leaves device, inode, size and modification time as they are; where it does
// not, the look after the rename records the file as the rename left it, in the marks as
// the pass goes and in the journal at its end. Each rename moves only the entry found here
// (its device and inode). A pair whose file cannot be looked at keeps no identity (its
// rename will most likely fail).
//
// The lookups go side by side on a few threads, in blocks of pairs that each open the
// folder for themselves, so that the threads do not share one descriptor. Measured at
// 100,000 files on a warm cache: one thread 230-340 ms, two 110-140, four 60-70, eight
// 50-60; at 10,000 files four 4-6 ms, eight 3-4. A cold cache gains more still, as the
// inodes are read from the disk at once.
constexpr int identityThreads = 8;
constexpr qsizetype pairsPerLookupJob = 512;

void recordIdentities(RenameJournal &journal, const platform::FileSystem &fileSystem)
{
    const qsizetype count = journal.pairs.size();
    // Each job writes the identities of its own pairs, in storage that never moves.
    RenameJournal::Pair *pairs = journal.pairs.data();
    const QByteArray &folder = journal.folder;
    const auto lookUp = [&](qsizetype job) {
        const platform::DirectoryHandle directory = fileSystem.openDirectory(folder);
        if (!directory.isOpen())
            return;
        const qsizetype end = std::min(count, (job + 1) * pairsPerLookupJob);
        for (qsizetype i = job * pairsPerLookupJob; i < end; ++i) {
            if (const Outcome<platform::EntryStatus> found =
                    fileSystem.statusOf(directory, pairs[i].oldName))
                pairs[i].identity = found.value().identity;
        }
    };
    runInParallel((count + pairsPerLookupJob - 1) / pairsPerLookupJob, lookUp,
                  [](qsizetype, qsizetype) {}, ReaderThreads(identityThreads));
}

// One pair of the pass, with its outcome and its mark. Where the rename changed what the
// journal knows of the file (a driver that gives a renamed file a new modification time),
// the mark keeps the file as it is now, so that a batch cut short still knows its files.
Outcome<void> renamePair(RenameContext &context, RenameJournal::Pair &pair, qsizetype index,
                         JournalMarks &marks)
{
    const Outcome<platform::FileIdentity> landed =
        context.rename(pair.oldName, pair.newName, pair.temporaryName, index,
                       pair.identity ? &*pair.identity : nullptr);
    if (!landed) {
        pair.outcome = RenameJournal::PairOutcome::Failed;
        marks.mark(pair.outcome);
        return landed.failure();
    }
    pair.outcome = RenameJournal::PairOutcome::Done;
    const bool changed = pair.identity != landed.value();
    if (changed)
        pair.renamedIdentity = landed.value();
    marks.mark(pair.outcome, changed ? &landed.value() : nullptr);
    return {};
}

// One rotation of the pass: the plan's steps from rotation.first to rotation.last, the last
// the opener's. The opener's file leaves for its temporary name, each of the others takes
// the name the one before it gave up, and the opener's file takes its new name last. The
// marks reach the file at each step, so that after a crash each step is known or told by
// the names on disk (JournalReplay). Where a step fails, the steps after it are not tried,
// those done are taken back, last first, and the opener's file gets its old name again:
// no file stays under the temporary name while the folder lets it go. Gives each step's
// outcome, in order; tells advanced of each step tried, for the progress window.
QList<Outcome<void>> renameRotation(RenameContext &context, BatchPlan &plan,
                                    const BatchPlan::Rotation &rotation, JournalMarks &marks,
                                    const std::function<void(qsizetype step)> &advanced)
{
    RenameJournal::Pair *const pairs = plan.journal.pairs.data();
    const auto pairOf = [&](qsizetype step) { return plan.steps.at(step).pair; };
    const qsizetype openerIndex = pairOf(rotation.last);
    RenameJournal::Pair &opener = pairs[openerIndex];
    const Failure notCompleted{0, Messages::rotationNotCompleted()};
    QList<Outcome<void>> outcomes(rotation.last - rotation.first + 1, notCompleted);
    Outcome<void> &openerOutcome = outcomes.last();

    const Outcome<platform::FileIdentity> out =
        context.rename(opener.oldName, opener.temporaryName, {}, openerIndex,
                       opener.identity ? &*opener.identity : nullptr);
    qsizetype step = rotation.first;
    qsizetype untried = rotation.first; // the first step not tried
    if (out) {
        for (; step < rotation.last; ++step) {
            Outcome<void> &outcome = outcomes[step - rotation.first];
            outcome = renamePair(context, pairs[pairOf(step)], pairOf(step), marks);
            marks.flush();
            if (!outcome)
                break;
            advanced(step);
        }
        untried = step + 1;
        if (step == rotation.last) {
            const Outcome<platform::FileIdentity> landed =
                context.rename(opener.temporaryName, opener.newName, {}, openerIndex, &out.value());
            if (landed) {
                opener.outcome = RenameJournal::PairOutcome::Done;
                const bool changed = opener.identity != landed.value();
                if (changed)
                    opener.renamedIdentity = landed.value();
                marks.mark(opener.outcome, changed ? &landed.value() : nullptr);
                marks.flush();
                openerOutcome = {};
                return outcomes;
            }
            openerOutcome = landed.failure();
        }
        // The renames done go back, last first, each to the name the one after it gave
        // back; where one cannot, neither can those before it.
        for (qsizetype back = std::min(step, rotation.last) - 1; back >= rotation.first; --back) {
            RenameJournal::Pair &pair = pairs[pairOf(back)];
            const std::optional<platform::FileIdentity> &now = pair.currentIdentity();
            if (!context.rename(pair.newName, pair.oldName, pair.temporaryName, pairOf(back),
                                now ? &*now : nullptr))
                break;
            pair.outcome = RenameJournal::PairOutcome::Failed;
            pair.renamedIdentity.reset();
            outcomes[back - rotation.first] = notCompleted;
        }
        if (const Outcome<platform::FileIdentity> home =
                context.rename(opener.temporaryName, opener.oldName, {}, openerIndex, &out.value());
            !home)
            openerOutcome = Failure{
                home.failure().systemError,
                Messages::leftUnderTemporaryName(openerOutcome.failure().reason,
                                                 QString::fromLatin1(opener.temporaryName))};
    } else {
        openerOutcome = out.failure();
    }
    // The steps not tried, then the opener, have their marks too: one per pair, in order.
    for (; untried < rotation.last; ++untried) {
        pairs[pairOf(untried)].outcome = RenameJournal::PairOutcome::Failed;
        marks.mark(RenameJournal::PairOutcome::Failed);
    }
    opener.outcome = RenameJournal::PairOutcome::Failed;
    marks.mark(opener.outcome);
    marks.flush();
    return outcomes;
}

// The question, with the pairs the pass will refuse. The pre-flight's own context reads
// the folder once, meanwhile the preview surveys the batch, and both are gone before the
// pass, which runs as it would without them. Where the batch can rename no file, the
// question is blocked and says why in its first line.
struct RenameQuestion {
    QString informative;
    bool blocked = false;
    // Blocked by the folder itself: the pairs would all be refused for the same reason.
    bool folderBlocks = false;
    QList<RefusedPair> refused;
};
RenameQuestion renameQuestion(const WorkLists &lists, const platform::Services &services,
                              const QByteArray &folder, const QList<ListedFile> &files,
                              const QStringList &names)
{
    RenameContext context(services.fileSystem, folder);
    RenamePreflight preflight(context);
    const RenameSurvey survey = surveyRenames(files, names, lists.listedKinds());
    const Outcome<void> writable =
        survey.renamed > 0 ? services.fileSystem.checkWritable(folder) : Outcome<void>();
    QList<RefusedPair> refused = preflight.refusedPairs(files, names);
    const QString blockedBy = renameBlocked(survey, refused, writable);
    QString informative = renamePreview(lists.currentDirectory(), survey, files, names,
                                        lists.listedKinds(), refused, blockedBy);
    return {std::move(informative), !blockedBy.isEmpty(), !writable.ok(), std::move(refused)};
}

// Asks the question, with every pair in a list the user may open (where the folder itself
// keeps every file from its name, the list would tell nothing more); true where the user
// goes on. What it held is gone when it returns.
bool askRenameQuestion(const WorkLists &lists, UserDialogs &dialogs,
                       const platform::Services &services, const QByteArray &folder,
                       const QList<ListedFile> &files, const QStringList &names)
{
    const RenameQuestion question = renameQuestion(lists, services, folder, files, names);
    const RenamePairList pairs(files, names, question.refused);
    if (question.blocked) {
        if (question.folderBlocks)
            dialogs.refusal(Messages::renameImpossible(), question.informative);
        else
            dialogs.refusalWithPairs(Messages::renameImpossible(), question.informative, pairs);
        return false;
    }
    return dialogs.confirmWithPairs(Messages::confirmRename(), question.informative, pairs);
}

// What a batch did, for the closing box.
struct BatchCounts {
    qsizetype done = 0;
    qsizetype failed = 0;
    qsizetype needed = 0;
    bool stopped = false;
    bool stoppedByFolder = false; // a failure of the folder itself ended the pass
    // Every failed pair with its reason, one line each, for the closing box's details.
    QStringList failures;
    // Every pair with its outcome, to pair the names with the folder's new listing.
    PairsAfterRename pairs;
    // The journal settled with every pair's outcome, beside the calling thread; invalid
    // where the batch kept no journal.
    BesideResult<Outcome<void>> journalSettled;
};

// A journal of more pairs is settled before the folder is read again, so that it does not
// share the memory with the new listing: at 1,000,000 files the peak went from 564 MB to
// 608 MB with the two side by side, for half a second of a batch of half a minute.
constexpr qsizetype settledBesideTheListingAtMost = 200'000;

// The journal after the pass: settled with every pair's outcome, or gone where nothing was
// renamed, then the history pruned. The journal and its marks come by value, so that they
// go as soon as this is done.
Outcome<void> settleJournal(RenameJournal journal, std::unique_ptr<JournalMarks> marks,
                            platform::FileStore &store)
{
    Outcome<void> saved;
    if (journal.countOutcome(RenameJournal::PairOutcome::Done) == 0)
        // Nothing to take back: the history stays as it was before the batch.
        journal.remove(store);
    else
        saved = journal.settle(RenameJournal::State::Finished, store);
    // The marks keep their lock until the journal is settled, so that no other process
    // takes the batch for one cut short meanwhile.
    marks->close();
    JournalHistory::prune(store);
    return saved;
}

// The batch up to its end, without re-reading the folder: empty when it did not start. Its
// lists (the names and the plan) go when it returns, before the folder's new listing is
// built beside the old one, the journal once it is settled; only the pairs stay, sharing
// the names' bytes.
std::optional<BatchCounts> runBatch(WorkLists &lists, UserDialogs &dialogs,
                                    const platform::Services &services)
{
    // Read once, before the question: the preview shows this very batch, and nothing
    // changes until the user has confirmed it.
    const QList<ListedFile> files = lists.listedFiles();
    NameLines names = lists.nameLines();
    const QByteArray folder = lists.currentDirectoryPath();
    if (!askRenameQuestion(lists, dialogs, services, folder, files, names.lines))
        return std::nullopt;

    const qsizetype n = names.lines.size();
    if (n == 0 || n != files.size()) {
        dialogs.error(Messages::countMismatch());
        return std::nullopt;
    }

    bool trimmed = false;
    const qsizetype firstEmpty = trimUpToFirstEmpty(names.lines, trimmed);
    // The lines and their breaks give the text back as it was, so only a trimmed name
    // changes it.
    if (trimmed)
        lists.setNameLines(names);
    if (firstEmpty >= 0) {
        dialogs.error(Messages::emptyName(), Messages::emptyNameLine(firstEmpty + 1));
        lists.showNameLine(firstEmpty);
        return std::nullopt;
    }
    if (const std::optional<Repeat> repeat = firstRepeat(names.lines)) {
        dialogs.error(Messages::repeatedName(),
                      Messages::repeatedNameLines(repeat->first + 1, repeat->second + 1,
                                                  names.lines.at(repeat->second)));
        lists.showNameLine(repeat->second);
        return std::nullopt;
    }

    // What the question and the checks held (a table of every name) goes back before the
    // plan, the batch's largest list, is made.
    giveBackFreedMemory();
    RenameContext context(services.fileSystem, folder);
    BatchPlan plan = planBatch(folder, files, names.lines, services.clock.wallNow(),
                               context.ignoresLetterCase(files));
    auto marks = std::make_unique<JournalMarks>();
    const bool journalled = !plan.journal.pairs.isEmpty();
    if (journalled) {
        recordIdentities(plan.journal, services.fileSystem);
        Outcome<void> written = marks->open(services.store, plan.journal.batchId);
        if (written)
            written = plan.journal.save(services.store);
        if (!written) {
            dialogs.error(Messages::renameNotStarted(),
                          QStringLiteral("%1\n%2").arg(
                              RenameJournal::journalPath(services.store, plan.journal.batchId),
                              written.failure().reason));
            marks->close();
            plan.journal.remove(services.store);
            return std::nullopt;
        }
    }

    context.openFolder();
    BatchCounts counts;
    // Every failure is kept for the closing box; one by one they are shown until the user
    // asks for no more.
    bool showFailures = true;
    const auto tellFailed = [&](qsizetype line, const Failure &failure) {
        const QString oldName = files.at(line).shown();
        const QString &newName = names.lines.at(line);
        counts.failures.append(Messages::pairWithReason(oldName, newName, failure.reason));
        if (showFailures)
            showFailures = !dialogs.errorOfSeries(
                Messages::renameFailed(), RenameFailure::informative(oldName, newName, failure),
                Messages::hideFurtherRenameFailures());
    };
    counts.needed = plan.steps.size();
    // Which lines got their names; the pairs themselves are made once the plan is gone.
    std::vector<bool> renamedLines(size_t(n), false);
    RenameJournal::Pair *const pairs = plan.journal.pairs.data();
    // The lines left as they are count as done from the start.
    const qsizetype unchanged = n - plan.steps.size();
    qsizetype nextRotation = 0;
    dialogs.progress(0, n);
    for (qsizetype step = 0; step < plan.steps.size();) {
        // A rotation goes as one: the user's stop waits for its end.
        QList<Outcome<void>> outcomes;
        if (nextRotation < plan.rotations.size() && plan.rotations.at(nextRotation).first == step) {
            // A long rotation still moves the progress window on.
            outcomes =
                renameRotation(context, plan, plan.rotations.at(nextRotation++), *marks,
                               [&](qsizetype done) { dialogs.progress(unchanged + done + 1, n); });
        } else {
            const qsizetype pairIndex = plan.steps.at(step).pair;
            // A pair refused for its name never reaches the file system or the journal.
            outcomes.append(pairIndex >= 0
                                ? renamePair(context, pairs[pairIndex], pairIndex, *marks)
                                : Outcome<void>(Failure{0, Messages::notAPlainFileName()}));
        }
        for (const Outcome<void> &renamed : std::as_const(outcomes)) {
            const qsizetype line = plan.steps.at(step++).line;
            if (renamed) {
                ++counts.done;
                renamedLines[size_t(line)] = true;
            } else {
                ++counts.failed;
                tellFailed(line, renamed.failure());
                counts.stoppedByFolder =
                    counts.stoppedByFolder || context.concernsFolder(renamed.failure());
            }
        }
        dialogs.progress(unchanged + step, n);
        if (counts.stoppedByFolder)
            break;
        if (step < plan.steps.size() && dialogs.stopRequested()) {
            counts.stopped = true;
            break;
        }
    }
    // A letter-case change the file system did not take renamed nothing after all.
    if (const auto changes = context.unconfirmedLetterCase(); !changes.isEmpty()) {
        QSet<qsizetype> untaken;
        for (const RenameContext::LetterCaseChange &change : changes)
            untaken.insert(change.step);
        for (const BatchPlan::Step &step : std::as_const(plan.steps)) {
            if (step.pair < 0 || !untaken.contains(step.pair))
                continue;
            --counts.done;
            ++counts.failed;
            renamedLines[size_t(step.line)] = false;
            plan.journal.pairs[step.pair].outcome = RenameJournal::PairOutcome::Failed;
            tellFailed(step.line, Failure{0, Messages::letterCaseNotTaken()});
        }
    }

    if (journalled) {
        marks->flush();
        // Its writing and flushing to the disk go on beside the folder's new listing; the
        // closing box waits for it.
        const qsizetype journalPairs = plan.journal.pairs.size();
        counts.journalSettled =
            runBeside([journal = std::move(plan.journal), marks = std::move(marks),
                       &store = services.store]() mutable {
                return settleJournal(std::move(journal), std::move(marks), store);
            });
        if (journalPairs > settledBesideTheListingAtMost)
            counts.journalSettled.wait();
    }
    // The plan (each pair with its new name in UTF-8) goes before the pairs are made, so a
    // batch of a million files does not hold both. A renamed file is found again by its
    // line, so only a file that kept its name keeps its old bytes.
    plan = {};
    giveBackFreedMemory();
    for (qsizetype j = 0; j < n; ++j) {
        if (!renamedLines[size_t(j)])
            counts.pairs.keptNames.append(files.at(j).name);
    }
    counts.pairs.lines = names.lines;
    counts.pairs.renamed = std::move(renamedLines);
    return counts;
}

// Puts the names in the order of the folder's new listing, each beside its file, in one
// change of the editor (one undo step brings the old order back). As lines: an editor that
// holds lines then neither builds nor splits the text of the whole list.
void keepPairsTogether(WorkLists &lists, const PairsAfterRename &pairs)
{
    const NameLines before = lists.nameLines();
    NameLines after{pairedLinesAfterRename(pairs, lists.listedFiles()), before.trailingBreak};
    if (after.lines != before.lines)
        lists.setNameLines(std::move(after));
}

} // namespace

void renameBatch(WorkLists &lists, UserDialogs &dialogs, const platform::Services &services)
{
    std::optional<BatchCounts> counts = runBatch(lists, dialogs, services);
    if (!counts)
        return;
    lists.refreshFiles();
    keepPairsTogether(lists, counts->pairs);
    if (counts->journalSettled.valid()) {
        if (const Outcome<void> saved = counts->journalSettled.get(); !saved)
            dialogs.error(Messages::journalNotWritten(), saved.failure().reason);
    }
    if (counts->stoppedByFolder)
        dialogs.warningWithDetails(
            Messages::renameStoppedByFolder(counts->done, counts->needed,
                                            counts->needed - counts->done - counts->failed),
            {}, counts->failures.join(QLatin1Char('\n')));
    else if (counts->failed > 0)
        dialogs.warningWithDetails(Messages::renameDoneWithErrors(counts->done, counts->needed), {},
                                   counts->failures.join(QLatin1Char('\n')));
    else if (counts->stopped)
        dialogs.warning(Messages::renameStopped(counts->done, counts->needed));
    else
        dialogs.information(Messages::renameDone());
}
