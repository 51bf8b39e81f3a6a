#include "core/rename/batchrename.h"

#include "core/base/messages.h"
#include "core/base/trim.h"
#include "core/base/userdialogs.h"
#include "core/journal/journalmarks.h"
#include "core/journal/renamejournal.h"
#include "core/listing/worklists.h"
#include "core/names/namelines.h"
#include "core/rename/pairsafterrename.h"
#include "core/rename/renamefailure.h"
#include "core/rename/renamepreview.h"
#include "core/rename/saferename.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <optional>

namespace {

// Trims every name in place, up to and including the first one left empty. Returns the
// index of that empty name, or -1 when every name holds something; changed tells whether
// any name lost a character.
qsizetype trimUpToFirstEmpty(QStringList &names, bool &changed)
{
    changed = false;
    for (qsizetype i = 0; i < names.size(); ++i) {
        QString trimmed = trimControl(names.at(i));
        if (trimmed.size() != names.at(i).size()) {
            changed = true;
            names[i] = std::move(trimmed);
        }
        if (names.at(i).isEmpty())
            return i;
    }
    return -1;
}

// Exact comparison: names that differ only in letter case are different names.
bool hasRepeats(const QStringList &names)
{
    QSet<QString> seen;
    seen.reserve(names.size());
    for (const QString &name : names) {
        if (seen.contains(name))
            return true;
        seen.insert(name);
    }
    return false;
}

// The pairs that need a rename, as the journal records them before the first one.
struct BatchPlan {
    RenameJournal journal;
    QList<bool> safe; // per pair: a new name the file system can be given
    qsizetype needed = 0;
};

// A pair needs a rename where the new name's UTF-8 differs from the file's own bytes.
BatchPlan planBatch(const QByteArray &folder, const QList<ListedFile> &files,
                    const QStringList &names)
{
    BatchPlan plan{RenameJournal::begin(folder), QList<bool>(files.size(), false), 0};
    plan.journal.pairs.reserve(files.size());
    for (qsizetype j = 0; j < files.size(); ++j) {
        QByteArray newName = names.at(j).toUtf8();
        if (files.at(j).name == newName)
            continue;
        ++plan.needed;
        // The same refusals as the rename's own, so that every pair that reaches the file
        // system is in the journal and can be taken back.
        if (isUnsafeFileName(newName) || !isListableName(files.at(j).name))
            continue;
        plan.safe[j] = true;
        RenameJournal::Pair pair{
            files.at(j).name, std::move(newName), {}, RenameJournal::PairOutcome::Unknown};
        if (isCaseOnlyChange(pair.oldName, pair.newName))
            pair.temporaryName = RenameJournal::temporaryName();
        plan.journal.pairs.append(std::move(pair));
    }
    return plan;
}

Outcome<void> renameJournalled(RenameJournal::Pair &pair, const QString &directory,
                               const QString &newName, JournalMarks &marks)
{
    Outcome<void> renamed = renameWithoutReplacing(
        directory, pair.oldName, newName, platform::systemFileSystem(), pair.temporaryName);
    pair.outcome = renamed ? RenameJournal::PairOutcome::Done : RenameJournal::PairOutcome::Failed;
    marks.mark(pair.outcome);
    return renamed;
}

// What a batch did, for the closing box.
struct BatchCounts {
    qsizetype done = 0;
    qsizetype failed = 0;
    qsizetype needed = 0;
    bool stopped = false;
    // Every pair with its outcome, to pair the names with the folder's new listing.
    QList<PairAfterRename> pairs;
};

// The batch up to its end, without re-reading the folder: empty when it did not start. Its
// lists (the names, the plan and the journal) go when it returns, before the folder's new
// listing is built beside the old one; only the pairs stay, sharing the names' bytes.
std::optional<BatchCounts> runBatch(WorkLists &lists, UserDialogs &dialogs, BatchJournal journaling)
{
    // Read once, before the question: the preview shows this very batch, and nothing
    // changes until the user has confirmed it.
    const QList<ListedFile> files = lists.listedFiles();
    NameLines names = NameLines::fromText(lists.namesText());
    const QString directory = lists.currentDirectory();
    if (!dialogs.confirm(Messages::confirmRename(),
                         renamePreview(directory, shownNames(files), names.lines)))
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
        lists.setNamesText(names.toText());
    if (firstEmpty >= 0) {
        dialogs.error(Messages::emptyName());
        return std::nullopt;
    }
    if (hasRepeats(names.lines)) {
        dialogs.error(Messages::repeatedName());
        return std::nullopt;
    }

    const QByteArray folder = QFile::encodeName(directory);
    BatchPlan plan = planBatch(folder, files, names.lines);
    JournalMarks marks;
    if (journaling == BatchJournal::Kept && !plan.journal.pairs.isEmpty()) {
        Outcome<void> written = marks.open(RenameJournal::marksPath(), plan.journal.batchId);
        if (written)
            written = plan.journal.save();
        if (!written) {
            dialogs.error(
                Messages::renameNotStarted(),
                QStringLiteral("%1\n%2").arg(QDir::toNativeSeparators(RenameJournal::journalPath()),
                                             written.failure().reason));
            return std::nullopt;
        }
    }

    BatchCounts counts;
    counts.needed = plan.needed;
    counts.pairs.reserve(n);
    for (qsizetype j = 0; j < n; ++j)
        counts.pairs.append({files.at(j).name, {}, false, names.lines.at(j)});
    qsizetype journalIndex = 0;
    dialogs.progress(0, n);
    for (qsizetype j = 0; j < n; ++j) {
        // The file's own bytes: the rename reaches the listed file even where another
        // name reads the same. A name the user left as it is shown is written as UTF-8.
        const QByteArray &oldName = files.at(j).name;
        const QString &newName = names.lines.at(j);
        if (plan.safe.at(j) || oldName != newName.toUtf8()) {
            // A pair refused for its name never reaches the file system or the journal.
            const Outcome<void> renamed = plan.safe.at(j)
                                              ? renameJournalled(plan.journal.pairs[journalIndex++],
                                                                 directory, newName, marks)
                                              : renameWithoutReplacing(directory, oldName, newName);
            if (renamed) {
                ++counts.done;
                counts.pairs[j].renamed = true;
                counts.pairs[j].newName = newName.toUtf8();
            } else {
                ++counts.failed;
                dialogs.error(
                    Messages::renameFailed(),
                    RenameFailure::informative(files.at(j).shown, newName, renamed.failure()));
                if (RenameFailure::concernsFolder(renamed.failure(), folder))
                    break;
            }
        }
        dialogs.progress(j + 1, n);
        if (j + 1 < n && dialogs.stopRequested()) {
            counts.stopped = true;
            break;
        }
    }

    if (journaling == BatchJournal::Kept && !plan.journal.pairs.isEmpty()) {
        marks.close();
        if (const Outcome<void> saved = plan.journal.settle(RenameJournal::State::Finished); !saved)
            dialogs.error(Messages::journalNotWritten(), saved.failure().reason);
    }
    return counts;
}

// Puts the names in the order of the folder's new listing, each beside its file, in one
// change of the editor (one undo step brings the old order back).
void keepPairsTogether(WorkLists &lists, const QList<PairAfterRename> &pairs)
{
    const NameLines before = NameLines::fromText(lists.namesText());
    const NameLines after{pairedLinesAfterRename(pairs, lists.listedFiles()), before.trailingBreak};
    if (after.lines != before.lines)
        lists.setNamesText(after.toText());
}

} // namespace

void renameBatch(WorkLists &lists, UserDialogs &dialogs, BatchJournal journaling)
{
    const std::optional<BatchCounts> counts = runBatch(lists, dialogs, journaling);
    if (!counts)
        return;
    lists.refreshFiles();
    keepPairsTogether(lists, counts->pairs);
    if (counts->failed > 0)
        dialogs.warning(Messages::renameDoneWithErrors(counts->done, counts->needed));
    else if (counts->stopped)
        dialogs.warning(Messages::renameStopped(counts->done, counts->needed));
    else
        dialogs.information(Messages::renameDone());
}
