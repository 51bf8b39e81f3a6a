#pragma once

class WorkLists;
class UserDialogs;

namespace platform {
class FileStore;
struct Services;
} // namespace platform

// The undo command: gives the files of the last rename batch their old names again, in
// that batch's folder, after the user confirms. Never replaces a file; a pair that cannot
// be taken back is told and the rest go on. The folder is then re-read; the names list is
// left as it is. Once done, the journal is marked undone and a second undo does nothing.
void undoLastRename(WorkLists &lists, UserDialogs &dialogs, const platform::Services &services);

// Whether there is a batch to take back: a journal exists in the store and is not marked
// undone.
bool canUndoRename(const platform::FileStore &store);
