#include "core/batchrename.h"

#include "core/journalmarks.h"
#include "core/messages.h"
#include "core/namelines.h"
#include "core/renamefailure.h"
#include "core/renamejournal.h"
#include "core/renamepreview.h"
#include "core/saferename.h"
#include "core/trim.h"
#include "core/undoplan.h"
#include "core/userdialogs.h"
#include "core/worklists.h"

#include <QDir>
#include <QFile>
#include <QSet>

namespace {

// Trims every name in place, up to and including the first one left empty. Returns the
// index of that empty name, or -1 when every name holds something.
qsizetype trimUpToFirstEmpty(QStringList &names)
{
    for (qsizetype i = 0; i < names.size(); ++i) {
        names[i] = trimControl(names.at(i));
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
    for (qsizetype j = 0; j < files.size(); ++j) {
        QByteArray newName = names.at(j).toUtf8();
        if (files.at(j).name == newName)
            continue;
        ++plan.needed;
        if (isUnsafeFileName(names.at(j)) || isUnsafeFileName(files.at(j).name))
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

} // namespace

void renameBatch(WorkLists &lists, UserDialogs &dialogs, BatchJournal journaling)
{
    // Read once, before the question: the preview shows this very batch, and nothing
    // changes until the user has confirmed it.
    const QList<ListedFile> files = lists.listedFiles();
    const QString original = lists.namesText();
    NameLines names = NameLines::fromText(original);
    const QString directory = lists.currentDirectory();
    if (!dialogs.confirm(Messages::confirmRename(),
                         renamePreview(directory, shownNames(files), names.lines)))
        return;

    const qsizetype n = names.lines.size();
    if (n == 0 || n != files.size()) {
        dialogs.error(Messages::countMismatch());
        return;
    }

    const qsizetype firstEmpty = trimUpToFirstEmpty(names.lines);
    const QString trimmed = names.toText();
    if (trimmed != original)
        lists.setNamesText(trimmed);
    if (firstEmpty >= 0) {
        dialogs.error(Messages::emptyName());
        return;
    }
    if (hasRepeats(names.lines)) {
        dialogs.error(Messages::repeatedName());
        return;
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
            return;
        }
    }

    qsizetype done = 0;
    qsizetype failed = 0;
    bool stopped = false;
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
                ++done;
            } else {
                ++failed;
                dialogs.error(
                    Messages::renameFailed(),
                    RenameFailure::informative(files.at(j).shown, newName, renamed.failure()));
                if (RenameFailure::concernsFolder(renamed.failure(), folder))
                    break;
            }
        }
        dialogs.progress(j + 1, n);
        if (j + 1 < n && dialogs.stopRequested()) {
            stopped = true;
            break;
        }
    }

    if (journaling == BatchJournal::Kept && !plan.journal.pairs.isEmpty()) {
        marks.close();
        plan.journal.state = RenameJournal::State::Finished;
        if (const Outcome<void> saved = plan.journal.save(); saved)
            RenameJournal::dropMarks();
        else
            dialogs.error(Messages::journalNotWritten(), saved.failure().reason);
    }

    lists.refreshFiles();
    if (failed > 0)
        dialogs.warning(Messages::renameDoneWithErrors(done, plan.needed));
    else if (stopped)
        dialogs.warning(Messages::renameStopped(done, plan.needed));
    else
        dialogs.information(Messages::renameDone());
}
