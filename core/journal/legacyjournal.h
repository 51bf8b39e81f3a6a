#pragma once

namespace platform {
class FileStore;
}

// The previous version kept one journal, of its last batch only, as "rename.journal" and
// "rename.marks" in the data folder itself. Moves that journal and its marks into the
// history under a batch id that starts at the journal's last change, so that the batch
// sorts at its own time among the others and is recovered or undone as any other. The
// marks go first and the old files last, so a move cut short is done again, the same way,
// at the next start. A legacy journal that cannot be read is left where it is.
// true when a journal was moved.
bool adoptLegacyJournal(platform::FileStore &legacy, platform::FileStore &history);
