#pragma once

class QByteArray;

class WorkLists;
class UserDialogs;

namespace platform {
class FileStore;
struct Services;
} // namespace platform

// The undo command: gives the files of the most recent rename batch not yet undone their
// old names again, in that batch's folder, after the user confirms; used again, the batch
// before it, and so on. Never replaces a file; a pair that cannot be taken back is told and
// the rest go on. Where another file now stands under a new name, the closing box offers to
// try again or to leave the batch as it is, which settles it so that the one before comes
// next. A batch whose files a later batch, not undone, renamed again is refused
// whole. A journal that cannot be read is told and passed over; a batch another process
// runs or that waits to be recovered is passed over. The folder is then re-read; the names
// list is left as it is.
void undoLastRename(WorkLists &lists, UserDialogs &dialogs, const platform::Services &services);

// The same for the batch of the history given by its id (JournalHistory::batchIds), where it
// is one to take back; where it is not (no such batch, undone already, under way, waiting to
// be recovered, renaming nothing), an error box says why.
void undoRenameBatch(WorkLists &lists, UserDialogs &dialogs, const platform::Services &services,
                     const QByteArray &batchId);

// Whether there is a batch to take back: a journal in the store that is finished.
bool canUndoRename(const platform::FileStore &store);
