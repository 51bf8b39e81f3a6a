/*
 * Works out, before anything is renamed, what a batch over the lists would do: which lines get a
 * new name, which of those would be refused and what would stop the batch as a whole.
 * RenamePlan::of matches names to files by line, judges the names, then runs the survey and the
 * pre-flight. A single folder gets one pre-flight and one check for writing, while
 * refusedInFolders repeats both for each folder with changing pairs. The pairs must be complete
 * before the refusals are gathered, and the blocking verdict comes last because it replaces a name
 * problem found earlier.
 */
#include "cli/renameplan.h"

#include "core/base/messages.h"
#include "core/listing/worklists.h"
#include "core/names/writtenname.h"
#include "core/rename/renamecontext.h"
#include "core/rename/renamepreflight.h"
#include "core/rename/renamepreview.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// The lines of one folder of the list, in list order.
struct FolderLines {
    // The folder's index in ListedFolders; row 0 is the chosen folder itself.
    quint32 row = 0;
    std::vector<qsizetype> lines;
};

std::vector<FolderLines> linesByFolder(const QList<ListedFile> &files, const ListedFolders &folders)
{
    std::vector<FolderLines> groups;
    // One slot for each folder row, -1 until a file of that folder is met, then the index of its
    // group. There is at least one slot, so that row 0 exists even for an empty folder list.
    std::vector<qsizetype> groupOf(size_t(std::max<qsizetype>(folders.size(), 1)), -1);
    for (qsizetype j = 0; j < files.size(); ++j) {
        const quint32 row = files.at(j).folder < quint32(groupOf.size()) ? files.at(j).folder : 0;
        // A reference, so that the group's index set below is found again by the folder's later
        // files.
        qsizetype &group = groupOf[row];
        if (group < 0) {
            group = qsizetype(groups.size());
            groups.push_back({row, {}});
        }
        groups[size_t(group)].lines.push_back(j);
    }
    return groups;
}

// A folder of the list as the batch names it: its path below the chosen folder, the chosen
// folder's own name for itself.
QString shownFolder(const ListedFolders &folders, quint32 row)
{
    return QDir::toNativeSeparators(row == 0 ? folders.nameOf(0) : folders.at(row).shown);
}

// The pre-flight of a list with the folders below, folder by folder as the batch's own
// question runs it: a folder that cannot be written to refuses its changing pairs, the
// others are judged against their own entries. Gives the refused pairs in line order.
QList<RefusedPair> refusedInFolders(RenamePlan &plan, const QList<ListedFile> &files,
                                    const QStringList &names, const ListedFolders &folders,
                                    const platform::FileSystem &fileSystem)
{
    QList<RefusedPair> refused;
    // Folders without a changing pair are skipped below, so one that cannot be written to is not
    // reported when nothing in it would change.
    std::vector<bool> changes(size_t(folders.size()), false);
    for (const PlannedPair &pair : std::as_const(plan.pairs))
        changes[files.at(pair.line).folder] = true;
    for (const FolderLines &group : linesByFolder(files, folders)) {
        if (!changes[group.row])
            continue;
        const QByteArray path = folders.pathOf(group.row);
        if (const Outcome<void> writable = fileSystem.checkWritable(path); !writable) {
            const Failure &failure = writable.failure();
            plan.unwritableFolders.append(Messages::folderWithReasonLine(
                shownFolder(folders, group.row),
                platform::Refusal(failure.refusal) == platform::Refusal::Immutable
                    ? Messages::folderImmutable()
                    : failure.reason));
            // The pairs are searched rather than group.lines, which also holds the unchanged
            // files; those have nothing to refuse.
            for (PlannedPair &pair : plan.pairs) {
                if (files.at(pair.line).folder == group.row) {
                    pair.folderUnwritable = true;
                    refused.append({pair.line, RefusedPair::Reason::FolderNotWritable});
                }
            }
            continue;
        }
        // The pre-flight gets the folder's lines as lists of their own, unchanged ones included,
        // and so numbers them from 0 within the folder.
        QList<ListedFile> ownFiles;
        QStringList ownNames;
        for (const qsizetype j : group.lines) {
            ownFiles.append(files.at(j));
            ownNames.append(names.at(j));
        }
        RenameContext context(fileSystem, path);
        for (RefusedPair pair : RenamePreflight(context).refusedPairs(ownFiles, ownNames)) {
            pair.line = group.lines[size_t(pair.line)];
            refused.append(pair);
        }
    }
    // The refusals were gathered folder by folder, and the lines of different folders may
    // interleave.
    std::sort(refused.begin(), refused.end(),
              [](const RefusedPair &a, const RefusedPair &b) { return a.line < b.line; });
    return refused;
}

} // namespace

RenamePlan RenamePlan::of(const WorkLists &lists, const platform::FileSystem &fileSystem)
{
    RenamePlan plan;
    const QList<ListedFile> files = lists.listedFiles();
    const NameLines names = lists.nameLines();
    const QByteArray folder = lists.currentDirectoryPath();
    const ListedFolders folders = lists.listedFolders();
    const bool severalFolders = folders.size() > 1;
    plan.files = files.size();
    plan.names = names.lines.size();
    // With unequal counts the lines cannot be matched, so no pair is made. Two empty lists are no
    // problem, only an empty plan.
    if (plan.names != plan.files || plan.files == 0) {
        if (plan.files > 0 || plan.names > 0) {
            plan.problem = Problem::CountsDiffer;
            plan.problemText = Messages::countMismatch();
            plan.problemDetails = QCoreApplication::translate("Rename", "Имён: %1, файлов: %2.")
                                      .arg(plan.names)
                                      .arg(plan.files);
        }
        return plan;
    }

    // The folder is read for the pre-flight while the names are judged.
    std::optional<RenameContext> context;
    // Built on the context and declared after it, so that it is destroyed first. Both stay empty
    // for several folders, where refusedInFolders makes a context for each.
    std::optional<RenamePreflight> preflight;
    if (!severalFolders) {
        context.emplace(fileSystem, folder);
        preflight.emplace(*context);
    }
    // A name repeats only within its folder: by the folder's row and the name.
    QHash<QString, qsizetype> lineOfName;
    lineOfName.reserve(plan.names);
    plan.pairs.reserve(plan.names);
    plan.m_pairByFileAndName.reserve(plan.names);
    for (qsizetype i = 0; i < plan.names; ++i) {
        const QString written = writtenName(names.lines.at(i));
        const ListedFile &file = files.at(i);
        // Only the first problem in line order is kept, but the loop goes on, so that the pairs
        // and the unchanged count cover the whole list.
        if (written.isEmpty() && plan.problem == Problem::None) {
            plan.problem = Problem::EmptyName;
            plan.problemText = Messages::emptyName();
            plan.problemDetails = Messages::emptyNameLine(i + 1);
            plan.problemLines = {i};
        }
        if (!written.isEmpty()) {
            // The slash cannot be part of the row's digits, so row 1 with "2x" ("1/2x") and row 12
            // with "x" ("12/x") stay apart.
            const QString key = severalFolders
                                    ? QString::number(file.folder) + QLatin1Char('/') + written
                                    : written;
            const auto earlier = lineOfName.constFind(key);
            if (earlier != lineOfName.constEnd() && plan.problem == Problem::None) {
                plan.problem = Problem::RepeatedName;
                plan.problemText = Messages::repeatedName();
                plan.problemDetails =
                    severalFolders
                        ? Messages::repeatedNameLinesInFolder(shownFolder(folders, file.folder),
                                                              earlier.value() + 1, i + 1, written)
                        : Messages::repeatedNameLines(earlier.value() + 1, i + 1, written);
                plan.problemLines = {earlier.value(), i};
            }
            // Lines that keep their name are entered too, so a new name equal to one of those is
            // also a repeat.
            lineOfName.insert(key, i);
        }
        // An empty name makes no pair and does not count as unchanged either.
        if (written.isEmpty() || file.name == fittedUtf8(written) || isLeftAsShown(file, written)) {
            plan.unchanged += written.isEmpty() ? 0 : 1;
            continue;
        }
        // The key must be composed just as in pairOf. The value is the index the pair gets from
        // the append below, so the insertion has to come first.
        plan.m_pairByFileAndName.insert(folders.shownPathOf(file) + QChar(0) + written,
                                        plan.pairs.size());
        plan.pairs.append({i, written, {}});
    }

    const RenameSurvey survey = surveyRenames(files, names.lines, lists.listedKinds(),
                                              severalFolders ? folders : ListedFolders());
    plan.withoutExtension = survey.withoutExtension;
    plan.folders = survey.folders;
    Outcome<void> writable;
    QList<RefusedPair> refused;
    if (severalFolders) {
        refused = refusedInFolders(plan, files, names.lines, folders, fileSystem);
    } else {
        if (survey.renamed > 0)
            writable = fileSystem.checkWritable(folder);
        refused = preflight->refusedPairs(files, names.lines);
    }
    QHash<qsizetype, qsizetype> pairOfLine;
    pairOfLine.reserve(plan.pairs.size());
    for (qsizetype k = 0; k < plan.pairs.size(); ++k)
        pairOfLine.insert(plan.pairs.at(k).line, k);
    for (const RefusedPair &pair : std::as_const(refused)) {
        const qsizetype k = pairOfLine.value(pair.line, -1);
        // A refusal of a line that makes no pair is dropped, so that the count covers changing
        // pairs only.
        if (k < 0)
            continue;
        plan.pairs[k].refusal = refusalReason(pair);
        ++plan.refused;
    }
    // The batch's question comes before its checks of the names.
    QString blockedBy = renameBlocked(survey, refused, writable);
    // Leaves the folders where renames will be tried: 4 with changes, 1 of them unwritable, give
    // 3.
    plan.folders -= plan.unwritableFolders.size();
    // all_of is true of an empty list, so without the check for pairs a list with nothing to
    // change would count as blocked.
    if (severalFolders && !plan.pairs.isEmpty() &&
        std::all_of(plan.pairs.cbegin(), plan.pairs.cend(),
                    [](const PlannedPair &pair) { return pair.folderUnwritable; }))
        blockedBy = Messages::noFolderWritable();
    // A block replaces an empty or repeated name found above, and its lines go too, since it
    // concerns the whole batch.
    if (!blockedBy.isEmpty()) {
        plan.problem = Problem::Blocked;
        plan.problemText = Messages::renameImpossible();
        plan.problemDetails = blockedBy;
        plan.problemLines.clear();
    }
    return plan;
}
