#pragma once

class WorkLists;
class UserDialogs;

namespace platform {
struct Services;
}

// The rename command: after the user confirms, gives every listed file the name on the
// same line of the names list, within the current directory. Refuses the whole batch when
// the counts differ, a name is empty once trimmed or two names are the same; a rename that
// fails is reported and the batch goes on, unless the failure concerns the folder itself.
// No file is ever replaced. Where a new name is another listed file's that moves on, that
// file goes first, and names that go round (a swap) pass through a temporary name
// (RenameOrder). The question already names the pairs the pass will refuse
// (refusedPairs); the user may stop showing the failures one by one, and the closing box
// lists them all. Once the folder has been re-read, the names list is put in its
// order, every line beside the file it was paired with (see pairedLinesAfterRename).
//
// Before the first rename the batch is written to the rename journal (RenameJournal) in the
// services' store, so that it can be undone, also after a crash; a journal that cannot be
// written stops the batch before it starts.
void renameBatch(WorkLists &lists, UserDialogs &dialogs, const platform::Services &services);
