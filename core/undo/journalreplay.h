#pragma once

#include "core/journal/renamejournal.h"

class UserDialogs;

namespace platform {
class FileSystem;
struct Services;
} // namespace platform

// Goes through a journal's pairs, last first, and performs what each pair needs, deciding
// from the names the folder holds as it goes. A rename that fails is told with the rename
// failed box and the rest go on, except after a failure of the folder itself.
class JournalReplay {
public:
    enum class Mode {
        Undo, // every pair that was done gets its old name again
        Keep, // only files left under a temporary name move on to their new names
    };
    struct Result {
        qsizetype needed = 0; // the pairs that needed a rename
        qsizetype done = 0;   // those renamed
        bool stopped = false; // ended early on a failure of the folder itself
    };

    static Result run(const RenameJournal &journal, Mode mode, UserDialogs &dialogs,
                      const platform::Services &services);

    // Takes a whole batch back and settles its journal: undone, or still finished after a
    // failure of the folder itself, so that the undo can be tried again once the folder is
    // back. The journal must already say that an undo is under way.
    static Result undo(RenameJournal &journal, UserDialogs &dialogs,
                       const platform::Services &services);
    // The closing box of an undo.
    static void tellOutcome(const Result &result, UserDialogs &dialogs);

    // How many pairs are done, their outcome known or, where it is not, seen on the disk
    // (the new name there, the old one gone). With resolve, the unknown outcomes are set so,
    // done or not, for a journal kept as it is. A folder that cannot be read counts only
    // the pairs known to be done.
    static qsizetype countDone(RenameJournal &journal, const platform::FileSystem &fileSystem,
                               bool resolve = false);
};
