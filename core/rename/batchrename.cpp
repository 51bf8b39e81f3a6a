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

#include <QDir>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <functional>
#include <future>
#include <memory>
#include <numeric>
#include <optional>
#include <vector>

namespace {

// The lines of a batch in one folder: the folder's row in the listing, its path, and its
// lines in list order. A listing of one folder is one of these with every line.
struct FolderLines {
    quint32 row = 0;
    QByteArray path;
    std::vector<qsizetype> lines;
};

// The listed files by their folders, each folder once, in the order the list first shows
// them; the folder alone (folder is its path) gives one group of every line.
std::vector<FolderLines> linesByFolder(const QList<ListedFile> &files, const ListedFolders &folders,
                                       const QByteArray &folder)
{
    std::vector<FolderLines> groups;
    const auto folderAlone = std::all_of(files.cbegin(), files.cend(),
                                         [](const ListedFile &file) { return file.folder == 0; });
    if (folders.size() <= 1 || folderAlone) {
        groups.push_back({0, folder, {}});
        groups.back().lines.resize(size_t(files.size()));
        std::iota(groups.back().lines.begin(), groups.back().lines.end(), qsizetype(0));
        return groups;
    }
    std::vector<qsizetype> groupOf(size_t(folders.size()), -1);
    for (qsizetype j = 0; j < files.size(); ++j) {
        const quint32 row = files.at(j).folder < quint32(folders.size()) ? files.at(j).folder : 0;
        qsizetype &group = groupOf[row];
        if (group < 0) {
            group = qsizetype(groups.size());
            groups.push_back({row, folders.pathOf(row), {}});
        }
        groups[size_t(group)].lines.push_back(j);
    }
    return groups;
}

// A folder of the listing by its path, as people read it below the chosen folder.
QString shownFolderBelow(const ListedFolders &folders, const QByteArray &path)
{
    for (qsizetype row = 0; row < folders.size(); ++row) {
        if (folders.pathOf(row) == path)
            return row == 0 ? folders.nameOf(0) : folders.at(row).shown;
    }
    return QString::fromUtf8(path);
}

// The files and the names of one folder's lines, as the code for one folder takes them.
// For the group of every line, the lists themselves (a copy of a QList shares it).
struct FolderView {
    QList<ListedFile> files;
    QStringList names;
};
FolderView viewOf(const FolderLines &group, const QList<ListedFile> &files,
                  const QStringList &names)
{
    if (qsizetype(group.lines.size()) == files.size())
        return {files, names};
    FolderView view;
    view.files.reserve(qsizetype(group.lines.size()));
    view.names.reserve(qsizetype(group.lines.size()));
    for (const qsizetype j : group.lines) {
        view.files.append(files.at(j));
        view.names.append(names.value(j));
    }
    return view;
}

// The names' own checks in one pass over the lines: every name made the name written
// (writtenname.h) in place, up to and including the first one left empty, which ends the
// pass (it is told before any repeat); and the first name that repeats an earlier one of
// its folder, with the lines of both in the whole list. Names repeat only within a folder:
// two albums may both get "01 - Intro.mp3". Exact comparison: names that differ only in
// letter case are different names. Each folder's table of names goes once its last line is
// past, so that a tree holds the table of one album at a time.
struct Repeat {
    qsizetype first = -1;
    qsizetype second = -1;
};
struct FolderRepeat {
    const FolderLines *group = nullptr;
    Repeat lines;
};
struct NameChecks {
    qsizetype firstEmpty = -1;
    bool trimmed = false; // some name lost a character
    std::optional<FolderRepeat> repeat;
};
NameChecks checkNames(QStringList &names, const std::vector<FolderLines> &groups)
{
    NameChecks checks;
    const bool severalFolders = groups.size() > 1;
    // Each line's group, where there are several.
    std::vector<quint32> groupOf;
    if (severalFolders) {
        groupOf.resize(size_t(names.size()));
        for (size_t g = 0; g < groups.size(); ++g) {
            for (const qsizetype j : groups[g].lines)
                groupOf[size_t(j)] = quint32(g);
        }
    }
    std::vector<QHash<QString, qsizetype>> lineOf(groups.size());
    for (qsizetype i = 0; i < names.size(); ++i) {
        QString written = writtenName(names.at(i));
        if (written.size() != names.at(i).size()) {
            checks.trimmed = true;
            names[i] = std::move(written);
        }
        if (names.at(i).isEmpty()) {
            checks.firstEmpty = i;
            return checks;
        }
        if (checks.repeat)
            continue;
        const size_t g = severalFolders ? groupOf[size_t(i)] : 0;
        QHash<QString, qsizetype> &table = lineOf[g];
        if (table.isEmpty())
            table.reserve(qsizetype(groups[g].lines.size()));
        if (const auto at = table.constFind(names.at(i)); at != table.constEnd()) {
            checks.repeat = FolderRepeat{&groups[g], Repeat{at.value(), i}};
            lineOf = {};
            continue;
        }
        if (groups[g].lines.back() == i)
            table = {};
        else
            table.insert(names.at(i), i);
    }
    return checks;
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
    // The steps of one folder, from first up to end, and its pairs, from firstPair up to
    // endPair: a rename context each. The folders come one after the other.
    struct Folder {
        QByteArray path;
        qsizetype first = 0;
        qsizetype end = 0;
        qsizetype firstPair = 0;
        qsizetype endPair = 0;
    };
    RenameJournal journal;
    QList<Step> steps;         // in the order of the pass
    QList<Rotation> rotations; // in the order of the pass
    QList<Folder> folders;     // in the order of the pass
};

// Puts the pairs from first on in the order given (from[k]: where the pair at first + k
// comes from, counted from first), in place: each cycle of the order moved round once, so
// that no second list of the batch's pairs is ever made.
void putInOrder(QList<RenameJournal::Pair> &pairs, qsizetype first,
                const std::vector<qsizetype> &from)
{
    RenameJournal::Pair *const own = pairs.data() + first;
    std::vector<bool> placed(from.size(), false);
    for (size_t start = 0; start < from.size(); ++start) {
        if (placed[start] || from[start] == qsizetype(start))
            continue;
        RenameJournal::Pair held = std::move(own[start]);
        for (size_t at = start;;) {
            placed[at] = true;
            const auto source = size_t(from[at]);
            if (source == start) {
                own[at] = std::move(held);
                break;
            }
            own[at] = std::move(own[source]);
            at = source;
        }
    }
}

// Plans the lines of one folder (view, at the lines of the whole list given; their own
// where none are given) behind those planned before it. A line keeps its file as it is
// where the bytes are the same or it is left as shown (listedfile.h). ignoringCase: the
// folder's file system takes names that differ in letter case only for one
// (RenameContext::ignoresLetterCase). The plan holds what it did before the pass had an
// order, and a pair of numbers per rotation; the order's own tables, some 30 bytes a
// pair, go once it is made.
//
// One pass over the lines judges each name, encodes it and makes its pair, with its
// temporary name where it changes letter case only, straight into the journal's list
// (sized once for the whole batch, by the caller); the order then moves the folder's pairs
// round in place.
void planFolder(BatchPlan &plan, const QByteArray &path, const QList<ListedFile> &files,
                const QStringList &names, const std::vector<qsizetype> &lines, bool ignoringCase)
{
    QList<RenameJournal::Pair> &all = plan.journal.pairs;
    BatchPlan::Folder planned{path, plan.steps.size(), 0, all.size(), 0};
    // The line of each pair, and the lines refused for their names; lines of this folder's
    // own, from 0.
    std::vector<qsizetype> lineOf;
    lineOf.reserve(size_t(files.size()));
    std::vector<qsizetype> refusedLines;
    // The folder joins the journal's list with its first pair: one that renames nothing is
    // not named.
    std::optional<quint32> folder;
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
        if (!folder)
            folder = plan.journal.addFolder(path);
        lineOf.push_back(j);
        QByteArray temporary =
            isCaseOnlyChange(oldName, newName) ? RenameJournal::temporaryName() : QByteArray();
        all.append({oldName, std::move(newName), std::move(temporary),
                    RenameJournal::PairOutcome::Unknown});
        all.last().folder = *folder;
    }

    const auto count = qsizetype(lineOf.size());
    const qsizetype firstPair = planned.firstPair;
    RenameOrder order(
        count, [&](qsizetype i) { return QByteArrayView(all.at(firstPair + i).oldName); },
        [&](qsizetype i) { return QByteArrayView(all.at(firstPair + i).newName); }, ignoringCase);
    std::vector<qsizetype> from; // the pair at each place of the pass
    from.reserve(size_t(count));
    size_t refused = 0;
    const auto refuseUpTo = [&](qsizetype line) {
        for (; refused < refusedLines.size() && refusedLines[refused] < line; ++refused)
            plan.steps.append({lines[size_t(refusedLines[refused])], -1});
    };
    for (qsizetype i = 0; i < count; ++i) {
        refuseUpTo(lineOf[size_t(i)]);
        const RenameOrder::Turn turn = order.place(i);
        if (turn.rotation)
            plan.rotations.append(
                {plan.steps.size(), plan.steps.size() + qsizetype(turn.renames.size()) - 1});
        for (const qsizetype placed : turn.renames) {
            plan.steps.append(
                {lines[size_t(lineOf[size_t(placed)])], firstPair + qsizetype(from.size())});
            from.push_back(placed);
        }
    }
    refuseUpTo(files.size());
    putInOrder(all, firstPair, from);

    for (qsizetype r = plan.rotations.size() - 1;
         r >= 0 && plan.rotations.at(r).first >= planned.first; --r) {
        RenameJournal::Pair &opener = all[plan.steps.at(plan.rotations.at(r).last).pair];
        if (opener.temporaryName.isEmpty())
            opener.temporaryName = RenameJournal::temporaryName();
    }
    planned.end = plan.steps.size();
    planned.endPair = all.size();
    plan.folders.append(std::move(planned));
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

void recordIdentities(BatchPlan &plan, const platform::FileSystem &fileSystem)
{
    // Blocks of one folder's pairs each.
    struct Block {
        const QByteArray *folder;
        qsizetype first;
        qsizetype end;
    };
    std::vector<Block> blocks;
    for (const BatchPlan::Folder &folder : std::as_const(plan.folders)) {
        for (qsizetype first = folder.firstPair; first < folder.endPair; first += pairsPerLookupJob)
            blocks.push_back(
                {&folder.path, first, std::min(folder.endPair, first + pairsPerLookupJob)});
    }
    // Each job writes the identities of its own pairs, in storage that never moves.
    RenameJournal::Pair *pairs = plan.journal.pairs.data();
    const auto lookUp = [&](qsizetype job) {
        const Block &block = blocks[size_t(job)];
        const platform::DirectoryHandle directory = fileSystem.openDirectory(*block.folder);
        if (!directory.isOpen())
            return;
        for (qsizetype i = block.first; i < block.end; ++i) {
            if (const Outcome<platform::EntryStatus> found =
                    fileSystem.statusOf(directory, pairs[i].oldName))
                pairs[i].identity = found.value().identity;
        }
    };
    runInParallel(
        qsizetype(blocks.size()), lookUp, [](qsizetype, qsizetype) {},
        ReaderThreads(identityThreads));
}

// One pair of the pass, with its outcome and its mark. Where the rename changed what the
// journal knows of the file (a driver that gives a renamed file a new modification time),
// the mark keeps the file as it is now, so that a batch cut short still knows its files.
// The plan has held the pair's names to the rename's own checks (planFolder).
Outcome<void> renamePair(RenameContext &context, RenameJournal::Pair &pair, qsizetype index,
                         JournalMarks &marks)
{
    const Outcome<platform::FileIdentity> landed =
        context.renameListed(pair.oldName, pair.newName, pair.temporaryName, index,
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
//
// A list of several folders has a pre-flight for each folder that holds a changing name,
// the folders read side by side; a folder that cannot be written to refuses its files,
// is named below the count, and the batch goes on with the others (unwritable). Such a
// batch is blocked where no folder can be written to, or every pair is refused.
struct RenameQuestion {
    QString informative;
    bool blocked = false;
    // Blocked by the folders themselves: the pairs would all be refused for the same reason.
    bool folderBlocks = false;
    QList<RefusedPair> refused;
    // The groups whose folder cannot be written to, by their place in the groups.
    std::vector<bool> unwritable;
};

// One folder's part of the pre-flight.
struct FolderFlight {
    bool changes = false; // some line of the folder asks for a new name
    Outcome<void> writable;
    QList<RefusedPair> refused; // by the folder's own lines
};

// Whether any line of the folder asks for a new name, as the survey counts them.
bool asksForANewName(const FolderView &view)
{
    for (qsizetype j = 0; j < view.files.size() && j < view.names.size(); ++j) {
        const QString name = writtenName(view.names.at(j));
        if (!name.isEmpty() && !showsAs(view.files.at(j), name))
            return true;
    }
    return false;
}

// The pre-flight of every folder that holds a changing name, side by side: each reads its
// folder and judges its own lines. The folders of one tree share one file system, asked
// once (first).
std::vector<FolderFlight> flyOverFolders(const std::vector<FolderLines> &groups,
                                         const QList<ListedFile> &files, const QStringList &names,
                                         const platform::FileSystem &fileSystem)
{
    std::vector<FolderFlight> flights(groups.size());
    RenameContext first(fileSystem, groups.front().path);
    (void)first.ignoresLetterCase(viewOf(groups.front(), files, names).files);
    const auto fly = [&](qsizetype g) {
        const FolderLines &group = groups[size_t(g)];
        const FolderView view = viewOf(group, files, names);
        FolderFlight &flight = flights[size_t(g)];
        flight.changes = asksForANewName(view);
        if (!flight.changes)
            return;
        flight.writable = fileSystem.checkWritable(group.path);
        if (!flight.writable)
            return;
        RenameContext context(fileSystem, group.path);
        context.shareFileSystemOf(first);
        for (RefusedPair refused : RenamePreflight(context, RenamePreflight::Reading::WhenNeeded)
                                       .refusedPairs(view.files, view.names)) {
            refused.line = group.lines[size_t(refused.line)];
            flight.refused.append(refused);
        }
    };
    runInParallel(
        qsizetype(groups.size()), fly, [](qsizetype, qsizetype) {}, ReaderThreads(identityThreads));
    return flights;
}

RenameQuestion renameQuestion(const WorkLists &lists, const platform::Services &services,
                              const std::vector<FolderLines> &groups, const ListedFolders &folders,
                              const QList<ListedFile> &files, const QStringList &names)
{
    if (groups.size() == 1) {
        const QByteArray &folder = groups.front().path;
        RenameContext context(services.fileSystem, folder);
        RenamePreflight preflight(context);
        const RenameSurvey survey = surveyRenames(files, names, lists.listedKinds());
        const Outcome<void> writable =
            survey.renamed > 0 ? services.fileSystem.checkWritable(folder) : Outcome<void>();
        QList<RefusedPair> refused = preflight.refusedPairs(files, names);
        const QString blockedBy = renameBlocked(survey, refused, writable);
        QString informative = renamePreview(lists.currentDirectory(), survey, files, names,
                                            lists.listedKinds(), refused, blockedBy);
        return {std::move(informative),
                !blockedBy.isEmpty(),
                !writable.ok(),
                std::move(refused),
                {false}};
    }

    RenameSurvey survey = surveyRenames(files, names, lists.listedKinds(), folders);
    RenameQuestion question;
    question.unwritable.assign(groups.size(), false);
    if (survey.countsDiffer) {
        question.informative = renamePreview(lists.currentDirectory(), survey, files, names,
                                             lists.listedKinds(), {}, {}, folders);
        return question;
    }
    const std::vector<FolderFlight> flights =
        flyOverFolders(groups, files, names, services.fileSystem);
    QStringList unwritable;
    qsizetype changing = 0;
    for (size_t g = 0; g < groups.size(); ++g) {
        const FolderFlight &flight = flights[g];
        if (!flight.changes)
            continue;
        ++changing;
        if (flight.writable) {
            question.refused += flight.refused;
            continue;
        }
        question.unwritable[g] = true;
        const Failure &failure = flight.writable.failure();
        unwritable.append(Messages::folderWithReasonLine(folders.at(groups[g].row).shown,
                                                         platform::Refusal(failure.refusal) ==
                                                                 platform::Refusal::Immutable
                                                             ? Messages::folderImmutable()
                                                             : failure.reason));
        // Its changing files are refused for their folder, the others left as they are.
        const FolderView view = viewOf(groups[g], files, names);
        for (qsizetype j = 0; j < view.files.size(); ++j) {
            const QString name = writtenName(view.names.at(j));
            if (!name.isEmpty() && !showsAs(view.files.at(j), name))
                question.refused.append(
                    {groups[g].lines[size_t(j)], RefusedPair::Reason::FolderNotWritable});
        }
        --survey.folders;
    }
    std::sort(question.refused.begin(), question.refused.end(),
              [](const RefusedPair &a, const RefusedPair &b) { return a.line < b.line; });
    QString blockedBy = renameBlocked(survey, question.refused, Outcome<void>());
    if (changing > 0 && qsizetype(unwritable.size()) == changing) {
        blockedBy = Messages::noFolderWritable();
        question.folderBlocks = true;
    }
    if (!blockedBy.isEmpty())
        survey.folders = 0;
    question.blocked = !blockedBy.isEmpty();
    question.informative =
        renamePreview(lists.currentDirectory(), survey, files, names, lists.listedKinds(),
                      question.refused, blockedBy, folders, unwritable);
    return question;
}

// Asks the question, with every pair in a list the user may open (where the folder itself
// keeps every file from its name, the list would tell nothing more); the question's
// findings where the user goes on. What it held is gone when it returns.
std::optional<RenameQuestion>
askRenameQuestion(const WorkLists &lists, UserDialogs &dialogs, const platform::Services &services,
                  const std::vector<FolderLines> &groups, const ListedFolders &folders,
                  const QList<ListedFile> &files, const QStringList &names)
{
    RenameQuestion question = renameQuestion(lists, services, groups, folders, files, names);
    const RenamePairList pairs(files, names, question.refused,
                               groups.size() > 1 ? folders : ListedFolders());
    if (question.blocked) {
        if (question.folderBlocks)
            dialogs.refusal(Messages::renameImpossible(), question.informative);
        else
            dialogs.refusalWithPairs(Messages::renameImpossible(), question.informative, pairs);
        return std::nullopt;
    }
    if (!dialogs.confirmWithPairs(Messages::confirmRename(), question.informative, pairs))
        return std::nullopt;
    return question;
}

// What a batch did, for the closing box.
struct BatchCounts {
    qsizetype done = 0;
    qsizetype failed = 0;
    qsizetype needed = 0;
    bool stopped = false;
    bool stoppedByFolder = false; // a failure of the folder itself ended the pass
    // Of a batch over several folders: the folders a failure of their own stopped, or that
    // could not be written to from the start, as people read them; their pairs after it
    // were not tried, the other folders went on.
    QStringList stoppedFolders;
    qsizetype untried = 0;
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
    const ListedFolders folders = lists.listedFolders();
    const std::vector<FolderLines> groups =
        linesByFolder(files, folders, lists.currentDirectoryPath());
    const bool severalFolders = groups.size() > 1;
    const std::optional<RenameQuestion> question =
        askRenameQuestion(lists, dialogs, services, groups, folders, files, names.lines);
    if (!question)
        return std::nullopt;

    const qsizetype n = names.lines.size();
    if (n == 0 || n != files.size()) {
        dialogs.error(Messages::countMismatch());
        return std::nullopt;
    }

    const NameChecks checks = checkNames(names.lines, groups);
    // The lines and their breaks give the text back as it was, so only a trimmed name
    // changes it.
    if (checks.trimmed)
        lists.setNameLines(names);
    if (checks.firstEmpty >= 0) {
        dialogs.error(Messages::emptyName(), Messages::emptyNameLine(checks.firstEmpty + 1));
        lists.showNameLine(checks.firstEmpty);
        return std::nullopt;
    }
    if (const std::optional<FolderRepeat> &repeat = checks.repeat) {
        const Repeat &lines = repeat->lines;
        dialogs.error(Messages::repeatedName(),
                      severalFolders
                          ? Messages::repeatedNameLinesInFolder(
                                QDir::toNativeSeparators(folders.at(repeat->group->row).shown),
                                lines.first + 1, lines.second + 1, names.lines.at(lines.second))
                          : Messages::repeatedNameLines(lines.first + 1, lines.second + 1,
                                                        names.lines.at(lines.second)));
        lists.showNameLine(lines.second);
        return std::nullopt;
    }

    // What the question and the checks held (a table of every name) goes back before the
    // plan, the batch's largest list, is made.
    giveBackFreedMemory();
    BatchCounts counts;
    BatchPlan plan{
        RenameJournal::begin(lists.currentDirectoryPath(), services.clock.wallNow()), {}, {}, {}};
    {
        // Sized once: every line may be a step and a pair.
        plan.steps.reserve(n);
        plan.journal.pairs.reserve(n);
        // The folders of one tree share one file system: asked once, through the first.
        RenameContext first(services.fileSystem, groups.front().path);
        const FolderView firstView = viewOf(groups.front(), files, names.lines);
        const bool ignoringCase = first.ignoresLetterCase(firstView.files);
        for (size_t g = 0; g < groups.size(); ++g) {
            const FolderView view = g == 0 ? firstView : viewOf(groups[g], files, names.lines);
            if (!question->unwritable[g]) {
                planFolder(plan, groups[g].path, view.files, view.names, groups[g].lines,
                           ignoringCase);
                continue;
            }
            // A folder that cannot be written to is not tried: its changing files count as
            // not tried, and the folder is named in the closing box.
            for (qsizetype j = 0; j < view.files.size(); ++j) {
                if (!isLeftAsShown(view.files.at(j), view.names.at(j)) &&
                    fittedUtf8(view.names.at(j)) != view.files.at(j).name)
                    ++counts.untried;
            }
            counts.stoppedFolders.append(QDir::toNativeSeparators(folders.at(groups[g].row).shown));
        }
    }
    auto marks = std::make_unique<JournalMarks>();
    const bool journalled = !plan.journal.pairs.isEmpty();
    if (journalled) {
        recordIdentities(plan, services.fileSystem);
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

    // Every failure is kept for the closing box; one by one they are shown until the user
    // asks for no more.
    bool showFailures = true;
    const auto tellFailed = [&](qsizetype line, const Failure &failure) {
        const QString oldName = folders.shownPathOf(files.at(line));
        const QString &newName = names.lines.at(line);
        counts.failures.append(Messages::pairWithReason(oldName, newName, failure.reason));
        if (showFailures)
            showFailures = !dialogs.errorOfSeries(
                Messages::renameFailed(), RenameFailure::informative(oldName, newName, failure),
                Messages::hideFurtherRenameFailures());
    };
    counts.needed = plan.steps.size() + counts.untried;
    // Which lines got their names; the pairs themselves are made once the plan is gone.
    std::vector<bool> renamedLines(size_t(n), false);
    RenameJournal::Pair *const pairs = plan.journal.pairs.data();
    // The lines left as they are count as done from the start, and so do those of a folder
    // that cannot be written to.
    const qsizetype unchanged = n - plan.steps.size();
    qsizetype nextRotation = 0;
    dialogs.progress(0, n);
    // A letter-case change the file system did not take renamed nothing after all.
    const auto letterCaseNotTaken = [&](RenameContext &context, const BatchPlan::Folder &folder) {
        const auto changes = context.unconfirmedLetterCase();
        if (changes.isEmpty())
            return;
        QSet<qsizetype> untaken;
        for (const RenameContext::LetterCaseChange &change : changes)
            untaken.insert(change.step);
        for (qsizetype s = folder.first; s < folder.end; ++s) {
            const BatchPlan::Step &step = plan.steps.at(s);
            if (step.pair < 0 || !untaken.contains(step.pair))
                continue;
            --counts.done;
            ++counts.failed;
            renamedLines[size_t(step.line)] = false;
            plan.journal.pairs[step.pair].outcome = RenameJournal::PairOutcome::Failed;
            tellFailed(step.line, Failure{0, Messages::letterCaseNotTaken()});
        }
    };
    // One rename context per folder, one after the other: its folder, its rules, its names.
    RenameContext first(services.fileSystem, plan.folders.isEmpty() ? lists.currentDirectoryPath()
                                                                    : plan.folders.first().path);
    for (qsizetype f = 0; f < plan.folders.size() && !counts.stopped; ++f) {
        const BatchPlan::Folder &folder = plan.folders.at(f);
        std::optional<RenameContext> own;
        if (f > 0) {
            own.emplace(services.fileSystem, folder.path);
            own->shareFileSystemOf(first);
        }
        RenameContext &context = own ? *own : first;
        context.openFolder();
        bool folderStopped = false;
        for (qsizetype step = folder.first; step < folder.end;) {
            // A rotation goes as one: the user's stop waits for its end.
            QList<Outcome<void>> outcomes;
            if (nextRotation < plan.rotations.size() &&
                plan.rotations.at(nextRotation).first == step) {
                // A long rotation still moves the progress window on.
                outcomes = renameRotation(
                    context, plan, plan.rotations.at(nextRotation++), *marks,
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
                    folderStopped = folderStopped || context.concernsFolder(renamed.failure());
                }
            }
            dialogs.progress(unchanged + step, n);
            if (folderStopped) {
                // Its remaining pairs are not tried; the other folders go on, and their
                // marks stay in step with the pairs: one per pair, in order.
                counts.untried += folder.end - step;
                for (; severalFolders && step < folder.end; ++step) {
                    if (const qsizetype pairIndex = plan.steps.at(step).pair; pairIndex >= 0) {
                        pairs[pairIndex].outcome = RenameJournal::PairOutcome::Failed;
                        marks->mark(RenameJournal::PairOutcome::Failed);
                    }
                }
                while (nextRotation < plan.rotations.size() &&
                       plan.rotations.at(nextRotation).first < folder.end)
                    ++nextRotation;
                break;
            }
            if (step < plan.steps.size() && dialogs.stopRequested()) {
                counts.stopped = true;
                break;
            }
        }
        letterCaseNotTaken(context, folder);
        if (folderStopped) {
            counts.stoppedByFolder = true;
            if (severalFolders)
                counts.stoppedFolders.append(
                    QDir::toNativeSeparators(shownFolderBelow(folders, folder.path)));
            else
                break;
        }
        // The user's stop comes between folders too.
        if (!counts.stopped && f + 1 < plan.folders.size() && dialogs.stopRequested())
            counts.stopped = true;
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
    // Each line's folder, where there are several: a file is found again by its folder and
    // its name.
    if (severalFolders) {
        counts.pairs.folderOf.reserve(size_t(n));
        for (const ListedFile &file : files)
            counts.pairs.folderOf.push_back(file.folder);
        counts.pairs.folders = folders;
    }
    return counts;
}

// Puts the names in the order of the folder's new listing, each beside its file, in one
// change of the editor (one undo step brings the old order back). As lines: an editor that
// holds lines then neither builds nor splits the text of the whole list.
void keepPairsTogether(WorkLists &lists, const PairsAfterRename &pairs)
{
    const NameLines before = lists.nameLines();
    NameLines after{pairedLinesAfterRename(pairs, lists.listedFiles(), lists.listedFolders()),
                    before.trailingBreak};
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
    if (!counts->stoppedFolders.isEmpty())
        dialogs.warningWithDetails(
            Messages::renameStoppedInFolders(counts->done, counts->needed, counts->untried),
            Messages::stoppedFolders(counts->stoppedFolders),
            counts->failures.join(QLatin1Char('\n')));
    else if (counts->stoppedByFolder)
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
