#pragma once

#include "core/journal/renamejournal.h"
#include "core/undo/olderbatchidentities.h"

#include <QStringList>

class UserDialogs;

namespace platform {
class FileStore;
class FileSystem;
struct Services;
} // namespace platform

// Goes through a journal's pairs, last first, and performs what each pair needs, deciding
// from the names the folder holds as it goes; a batch over several folders goes through each
// folder's pairs in turn, last folder first, each with a rename context of its own, and a
// failure of one folder itself stops that folder's pairs while the others go on. A rename that
// fails is told with the rename failed box and the rest go on, except after a failure of the folder
// itself. A pair whose file is gone, or whose new name now holds another file than the one the
// batch renamed, is left alone and listed in the result: a journal of a folder since emptied gives
// one box, not one per file.
class JournalReplay {
public:
    enum class Mode {
        Undo, // every pair that was done gets its old name again
        Keep, // only files left under a temporary name move on to their new names
    };
    struct Result {
        // The pairs that needed a rename, those the run reached and, after a failure of the
        // folder itself, those that waited for it.
        qsizetype needed = 0;
        qsizetype done = 0;   // those renamed
        bool stopped = false; // ended early on a failure of the folder itself
        // The pairs that needed a rename but were left alone (their file missing, replaced
        // by another, or their old name taken), one line each, told in one box at the end.
        QStringList leftAlone;
        // Of those, the pairs whose name now holds another file than the one renamed.
        qsizetype replaced = 0;
        // Undo: the files taken back whose identity the rename changed.
        QList<FileTakenBack> takenBack;
    };

    // A pair is acted upon only where the file under its name is the one its batch renamed
    // (IdentityCheck); in Keep mode the journal takes the identity of each file moved on to
    // its new name.
    static Result run(RenameJournal &journal, Mode mode, UserDialogs &dialogs,
                      const platform::Services &services);

    // Takes a whole batch back and settles its journal: undone, or still finished after a
    // failure of the folder itself or where a pair was refused as replaced, so that the
    // undo can be tried again. What the batches before it hold for the files taken back is
    // brought up to date (olderbatchidentities.h). The journal must already say that an
    // undo is under way.
    static Result undo(RenameJournal &journal, UserDialogs &dialogs,
                       const platform::Services &services);
    // Settles a batch whose undo left some pairs as they are, so that the batches before it
    // can be undone.
    static Outcome<void> keepAsItIs(RenameJournal &journal, platform::FileStore &store);
    // The closing box of an undo, with the pairs left alone in its details.
    static void tellOutcome(const Result &result, UserDialogs &dialogs);
    // The closing box of an undo that left pairs as replaced: the files not given back, and
    // whether to try again; true for "Повторить".
    static bool askToRetry(const Result &result, UserDialogs &dialogs);
    // One box listing the pairs left alone, where no closing box follows; none without.
    static void tellLeftAlone(const Result &result, UserDialogs &dialogs);

    // How many pairs are done, their outcome known or, where it is not, seen on the disk
    // (each in its own folder)
    // (the new name there, the old one gone). With resolve, the unknown outcomes are set so,
    // done or not, for a journal kept as it is; where inodes are not stable, a pair seen done
    // whose file counts as the batch's takes the file's identity as it is now. A folder that
    // cannot be read counts only the pairs known to be done.
    static qsizetype countDone(RenameJournal &journal, const platform::FileSystem &fileSystem,
                               bool resolve = false);

private:
    // The same for a journal whose pairs are all in its folder.
    static qsizetype countDoneInFolder(RenameJournal &journal,
                                       const platform::FileSystem &fileSystem, bool resolve);
};
