#pragma once

#include "core/journal/renamejournal.h"
#include "core/rename/saferename.h"

#include <QByteArray>
#include <QList>
#include <QSet>

// What to do with one pair of a journal, decided from the names the folder holds now.
// Pure: the caller performs the step, updates the names and asks for the next pair, last
// pair first, so that a name freed by one step is free for the step before it. The pairs
// are in the order the batch renamed them (a chain from its end, a rotation ending in its
// opener), so going back last first undoes a chain from its start and a rotation from its
// opener.
struct UndoStep {
    enum class Kind {
        Nothing, // the pair was not done, or is already back
        Rename,  // rename from to to, never replacing
        Refuse,  // the pair was done but cannot be taken back; error tells why
        // A rotation's opener whose old name another file of the rotation still bears:
        // from (its new name) goes to to (its temporary name) now, and on to its old name
        // once the pairs before it have given that name up.
        Aside,
        // The same, with the file under its temporary name already.
        Wait,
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

// Whether pair opens a rotation (see RenameOrder) whose other pairs come right before it in
// the journal, before being the one just before it: a pair with a temporary name whose new
// name is the old name of the pair before it (as a file system that ignores case may have
// it, in other letter case).
bool opensRotation(const RenameJournal::Pair &pair, const RenameJournal::Pair *before);

// The journal positions of the pairs of the rotation that the pair at opener opens, in the
// order the batch renamed them, the opener left out; empty where it opens none.
QList<qsizetype> rotationOf(const QList<RenameJournal::Pair> &pairs, qsizetype opener);

// Taking a pair back: the renamed file gets its old name again. A file left under the
// pair's temporary name by an interrupted letter-case change or rotation goes back to the
// old name. before is the pair before it in the journal, if any: where the pair opens a
// rotation whose outcome the marks do not tell, that pair's outcome tells it (the opener
// takes its new name only after the pair before it is marked).
UndoStep planUndo(const RenameJournal::Pair &pair, const QSet<QByteArray> &names,
                  const RenameJournal::Pair *before = nullptr);

// Keeping an interrupted batch as it is: only a file left under a temporary name moves on,
// to the new name it was meant to get (or back to its old name where that one is taken).
UndoStep planKeep(const RenameJournal::Pair &pair, const QSet<QByteArray> &names);
