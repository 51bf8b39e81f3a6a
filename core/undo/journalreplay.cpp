#include "core/undo/journalreplay.h"

#include "core/base/messages.h"
#include "core/base/userdialogs.h"
#include "core/listing/listedfile.h"
#include "core/platform/filesystem.h"
#include "core/rename/renamefailure.h"
#include "core/rename/saferename.h"
#include "core/undo/undoplan.h"

#include <QFile>
#include <QSet>

namespace {

// Every name the folder holds, exactly as stored. One reading serves the whole journal:
// the names are kept up to date as the steps rename.
Outcome<QSet<QByteArray>> folderNames(const QByteArray &folder)
{
    QSet<QByteArray> names;
    // Only the names are kept: no entry is looked up.
    const auto keep = [&names](QByteArrayView name) {
        names.insert(name.toByteArray());
        return false;
    };
    if (Outcome<void> read = platform::systemFileSystem().readDirectory(folder, keep, {}); !read)
        return read.failure();
    return names;
}

void tell(UserDialogs &dialogs, const QByteArray &from, const QByteArray &to,
          const Failure &failure)
{
    dialogs.error(Messages::renameFailed(),
                  RenameFailure::informative(shownFileName(from), shownFileName(to), failure));
}

} // namespace

JournalReplay::Result JournalReplay::run(const RenameJournal &journal, Mode mode,
                                         UserDialogs &dialogs)
{
    Result result;
    Outcome<QSet<QByteArray>> read = folderNames(journal.folder);
    if (!read) {
        dialogs.error(Messages::cannotOpenFolder(QFile::decodeName(journal.folder)),
                      read.failure().reason);
        result.stopped = true;
        return result;
    }
    QSet<QByteArray> names = std::move(read).value();
    const qsizetype n = journal.pairs.size();
    dialogs.progress(0, n);
    for (qsizetype i = n - 1; i >= 0; --i) {
        const RenameJournal::Pair &pair = journal.pairs.at(i);
        const UndoStep step = mode == Mode::Undo ? planUndo(pair, names) : planKeep(pair, names);
        dialogs.progress(n - i, n);
        if (step.kind == UndoStep::Kind::Nothing)
            continue;
        ++result.needed;
        if (step.kind == UndoStep::Kind::Refuse) {
            tell(dialogs, step.from, step.to, Failure::fromErrno(step.error));
            continue;
        }
        QByteArray target = step.to;
        Outcome<void> renamed =
            renameEntryWithoutReplacing(journal.folder, step.from, target, step.temporaryName);
        if (!renamed && !step.fallback.isEmpty()) {
            target = step.fallback;
            renamed = renameEntryWithoutReplacing(journal.folder, step.from, target);
        }
        if (renamed) {
            names.remove(step.from);
            names.insert(target);
            ++result.done;
            continue;
        }
        tell(dialogs, step.from, step.to, renamed.failure());
        if (RenameFailure::concernsFolder(renamed.failure(), journal.folder)) {
            result.stopped = true;
            break;
        }
    }
    return result;
}

JournalReplay::Result JournalReplay::undo(RenameJournal &journal, UserDialogs &dialogs)
{
    const Result result = run(journal, Mode::Undo, dialogs);
    (void)journal.settle(result.stopped ? RenameJournal::State::Finished
                                        : RenameJournal::State::Undone);
    return result;
}

void JournalReplay::tellOutcome(const Result &result, UserDialogs &dialogs)
{
    if (result.done == result.needed && !result.stopped)
        dialogs.information(Messages::undoDone(result.done));
    else
        dialogs.warning(Messages::undoDoneWithErrors(result.done, result.needed));
}
