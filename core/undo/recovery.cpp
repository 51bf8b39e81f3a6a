#include "core/undo/recovery.h"

#include "core/base/messages.h"
#include "core/base/offthreadwork.h"
#include "core/base/userdialogs.h"
#include "core/journal/journalhistory.h"
#include "core/journal/renamejournal.h"
#include "core/journal/storerefusal.h"
#include "core/listing/folderpath.h"
#include "core/platform/services.h"
#include "core/undo/folderlook.h"
#include "core/undo/journalreplay.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <memory>
#include <vector>

namespace {

QString shownFolder(const RenameJournal &journal)
{
    return QDir::toNativeSeparators(shownFolderPath(journal.folder));
}

// Takes the batch back, or keeps it as it is, and gives what it did for the closing box;
// stopped where it met a failure of its folder, or its journal could not be settled.
JournalReplay::Result settleBatch(RenameJournal &journal, bool takeBack, UserDialogs &dialogs,
                                  const platform::Services &services)
{
    if (takeBack) {
        journal.state = RenameJournal::State::Undoing;
        // A journal that cannot be updated still says "interrupted": the question comes
        // again at the next start, and taking back twice is harmless.
        (void)journal.save(services.store);
        return JournalReplay::undo(journal, dialogs, services);
    }
    JournalReplay::Result result =
        JournalReplay::run(journal, JournalReplay::Mode::Keep, dialogs, services);
    // Kept for a later undo, which then knows which pairs were done.
    JournalReplay::countDone(journal, services.fileSystem, true);
    if (const Outcome<void> saved = journal.settle(RenameJournal::State::Finished, services.store);
        !saved) {
        dialogs.error(Messages::journalNotWritten(), saved.failure().reason);
        result.stopped = true;
    }
    return result;
}

// The results of several batches as one, for one closing box.
void add(JournalReplay::Result &all, const JournalReplay::Result &one)
{
    all.needed += one.needed;
    all.done += one.done;
    all.stopped = all.stopped || one.stopped;
    all.leftAlone += one.leftAlone;
}

// A batch this start settles, held locked until it is settled.
struct Interrupted {
    RenameJournal journal;
    std::unique_ptr<platform::AppendedFile> lock;
    bool unfinished = false; // the journal's last write failed: settled from its marks
    FolderLook look;
};

// How the start settles a batch.
enum class Settling {
    Later,   // its folder did not answer: offered again at the next start
    Quietly, // its journal could not be finished, or it renamed nothing: no question
    Asked,   // in the one question
};

Settling settlingOf(const Interrupted &batch)
{
    if (!batch.look.answered)
        return Settling::Later;
    if (batch.unfinished || batch.look.renamedNothing())
        return Settling::Quietly;
    return Settling::Asked;
}

// A list for a box: in its informative text where it is short, else its first lines there
// and the whole of it in the details.
struct BoxList {
    QString informative;
    QString details;
};

BoxList boxList(const QStringList &lines)
{
    constexpr qsizetype shown = 10;
    if (lines.size() <= shown)
        return {lines.join(u'\n'), {}};
    return {(lines.first(shown) << Messages::restInDetails(lines.size() - shown)).join(u'\n'),
            lines.join(u'\n')};
}

// The journals passed over, in one box: which and why, one line each.
void tellSkipped(const QStringList &reasons, UserDialogs &dialogs)
{
    if (reasons.size() == 1) {
        dialogs.error(Messages::journalNotRead(), reasons.first());
        return;
    }
    if (reasons.isEmpty())
        return;
    QStringList lines;
    for (const QString &reason : reasons)
        lines.append(QString(reason).replace(u'\n', QStringLiteral(": ")));
    const BoxList list = boxList(lines);
    dialogs.warningWithDetails(Messages::journalsNotRead(reasons.size()), list.informative,
                               list.details);
}

// The one question about the batches asked about; true for Yes.
bool askAbout(const std::vector<const Interrupted *> &asked, UserDialogs &dialogs)
{
    if (asked.size() == 1) {
        const Interrupted &batch = *asked.front();
        return dialogs.ask(Messages::askRecover(shownFolder(batch.journal)),
                           Messages::renamedOf(batch.look.done, batch.journal.pairs.size()));
    }
    QStringList lines;
    for (const Interrupted *batch : asked)
        lines.append(Messages::interruptedBatch(shownFolder(batch->journal),
                                                Messages::batchTime(batch->journal.startedAt()),
                                                batch->look.done, batch->journal.pairs.size()));
    const BoxList list = boxList(lines);
    return dialogs.askWithDetails(Messages::askRecoverSeveral(qsizetype(asked.size())),
                                  list.informative, list.details);
}

} // namespace

QByteArray recoverInterruptedRenames(UserDialogs &dialogs, const platform::Services &services,
                                     std::chrono::milliseconds lookDeadline)
{
    const Outcome<QList<QByteArray>> ids = JournalHistory::markedBatchIds(services.store);
    if (!ids) {
        const Failure worded = wordStoreRefusal(ids.failure(), services.store, {});
        dialogs.error(Messages::journalsFolderNotRead(),
                      isStoreRefusal(worded)
                          ? worded.reason
                          : Messages::folderWithReason(QDir::toNativeSeparators(QFile::decodeName(
                                                           services.store.pathOf({}))),
                                                       worded.reason));
        return {};
    }

    std::vector<Interrupted> batches;
    QStringList skipped;
    for (const QByteArray &id : ids.value()) {
        // Held while this start settles the batch; held by another process, the batch is
        // that process's, running now.
        const QByteArray marks = RenameJournal::marksName(id);
        Outcome<std::unique_ptr<platform::AppendedFile>> lock = services.store.lock(marks);
        if (!lock && lock.failure().systemError == EWOULDBLOCK)
            continue;
        if (!lock && isStoreRefusal(lock.failure())) {
            skipped.append(wordStoreRefusal(lock.failure(), services.store, marks).reason);
            continue;
        }
        Outcome<RenameJournal> loaded = RenameJournal::load(services.store, id);
        if (!loaded) {
            if (loaded.failure().systemError != ENOENT)
                skipped.append(loaded.failure().reason);
            continue;
        }
        RenameJournal journal = std::move(loaded).value();
        if (journal.state != RenameJournal::State::Running &&
            journal.state != RenameJournal::State::Undoing)
            continue;
        const bool unfinished = journal.isUnfinished(services.store);
        batches.push_back(
            {std::move(journal), lock ? std::move(lock).value() : nullptr, unfinished, {}});
    }
    tellSkipped(skipped, dialogs);
    if (batches.empty())
        return {};

    // What each folder holds, before anything is asked: none of it on this thread, which is
    // the window's.
    QList<RenameJournal> journals;
    for (const Interrupted &batch : batches)
        journals.append(batch.journal);
    const QList<FolderLook> looks =
        lookAtFolders(journals, services.fileSystem, dialogs, lookDeadline);
    journals.clear();
    std::vector<const Interrupted *> asked;
    QStringList notAnswering;
    for (std::size_t i = 0; i < batches.size(); ++i) {
        batches[i].look = looks.at(qsizetype(i));
        switch (settlingOf(batches[i])) {
        case Settling::Later:
            if (const QString folder = shownFolder(batches[i].journal);
                !notAnswering.contains(folder))
                notAnswering.append(folder);
            break;
        case Settling::Asked:
            asked.push_back(&batches[i]);
            break;
        case Settling::Quietly:
            break;
        }
    }
    const bool yes = !asked.empty() && askAbout(asked, dialogs);

    // The renames, off the window's thread too, with the progress window; newest first, as
    // undo takes batches back. The batches asked about end in one box, as they were asked
    // about in one.
    QByteArray lastFolder;
    runOffThread(dialogs, [&](UserDialogs &offThread) {
        JournalReplay::Result all;
        for (auto batch = batches.rbegin(); batch != batches.rend(); ++batch) {
            RenameJournal &journal = batch->journal;
            switch (settlingOf(*batch)) {
            case Settling::Later:
                break;
            case Settling::Quietly:
                if (!batch->unfinished && journal.state == RenameJournal::State::Running) {
                    // Nothing to take back: gone, as the journal of a batch that ends having
                    // renamed nothing.
                    journal.remove(services.store);
                    break;
                }
                // Its marks tell what was done: an undo is finished, a batch kept as it is.
                JournalReplay::tellLeftAlone(
                    settleBatch(journal, journal.state == RenameJournal::State::Undoing, offThread,
                                services),
                    offThread);
                if (batch->unfinished)
                    offThread.information(Messages::journalWasNotFinished(shownFolder(journal)));
                break;
            case Settling::Asked: {
                const JournalReplay::Result result = settleBatch(journal, yes, offThread, services);
                if (!result.stopped && lastFolder.isEmpty())
                    lastFolder = journal.folder;
                add(all, result);
                break;
            }
            }
        }
        if (asked.empty())
            return;
        if (yes)
            JournalReplay::tellOutcome(all, offThread);
        else
            JournalReplay::tellLeftAlone(all, offThread);
    });
    if (!notAnswering.isEmpty())
        dialogs.hint(Messages::foldersNotAnswering(notAnswering));
    return lastFolder;
}
