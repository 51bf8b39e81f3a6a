#pragma once

#include "core/journal/renamejournal.h"

#include <QList>

#include <chrono>

class UserDialogs;

namespace platform {
class FileSystem;
}

// What an interrupted batch's folder tells the recovery at start-up before it asks anything.
struct FolderLook {
    bool answered = false; // the look ended before the deadline
    bool readable = false; // the folder could be read
    qsizetype done = 0;    // the batch's pairs done (JournalReplay::countDone)
    // A file is under one of the batch's temporary names: between the two steps of a
    // letter-case change, which countDone does not count as done.
    bool underTemporaryName = false;

    // Whether the folder shows that the batch renamed nothing at all.
    bool renamedNothing() const { return readable && done == 0 && !underTemporaryName; }
};

// Looks at the folder of each journal, every folder on a thread of its own and all at once,
// calling dialogs.keepResponsive() about every 20 ms while it waits: so the window keeps
// itself painted, and never waits past the deadline on a folder that does not answer (a
// FUSE daemon stopped, a network share gone), as the drive list does not
// (platform::VolumeProbe). A folder has answered once its first entries come; one that has
// is read to its end, however long a large folder on a slow disk takes. A look that has
// not answered by the deadline counts as not answered: its thread is let go and may wait
// for as long as the folder hangs, holding its own copies of the journals, and what it
// finds then is dropped. fileSystem must outlive such a thread: the program's own lives
// to the program's end. The looks come in the journals' order.
QList<FolderLook> lookAtFolders(const QList<RenameJournal> &journals,
                                const platform::FileSystem &fileSystem, UserDialogs &dialogs,
                                std::chrono::milliseconds deadline);
