#pragma once

#include "core/journal/renamejournal.h"
#include "core/rename/saferename.h"

#include <QByteArray>
#include <QSet>

// What to do with one pair of a journal, decided from the names the folder holds now.
// Pure: the caller performs the step, updates the names and asks for the next pair, last
// pair first, so that a name freed by one step is free for the step before it.
struct UndoStep {
    enum class Kind {
        Nothing, // the pair was not done, or is already back
        Rename,  // rename from to to, never replacing
        Refuse,  // the pair was done but cannot be taken back; error tells why
    };
    Kind kind = Kind::Nothing;
    QByteArray from;
    QByteArray to;
    // For a rename out of a temporary name when to is taken: where the file goes instead.
    QByteArray fallback;
    // The temporary name a letter-case-only change goes through; empty for a plain rename.
    QByteArray temporaryName;
    int error = 0; // errno for a refusal
    bool operator==(const UndoStep &) const = default;
};

// Taking a pair back: the renamed file gets its old name again. A file left under the
// pair's temporary name by an interrupted letter-case change goes back to the old name.
UndoStep planUndo(const RenameJournal::Pair &pair, const QSet<QByteArray> &names);

// Keeping an interrupted batch as it is: only a file left under a temporary name moves on,
// to the new name it was meant to get (or back to its old name where that one is taken).
UndoStep planKeep(const RenameJournal::Pair &pair, const QSet<QByteArray> &names);
