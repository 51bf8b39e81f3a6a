#pragma once

class WorkLists;
class UserDialogs;

// The rename command: after the user confirms, gives every listed file the name on the
// same line of the names list, within the current directory. Refuses the whole batch when
// the counts differ, a name is empty once trimmed or two names are the same; a rename that
// fails is reported and the batch goes on. No file is ever replaced.
void renameBatch(WorkLists &lists, UserDialogs &dialogs);
