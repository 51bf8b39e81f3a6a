#pragma once

#include "core/listing/listedfile.h"

#include <QList>
#include <QString>
#include <QStringList>

class RenameContext;

// A pair the rename pass will refuse, known before it starts.
struct RefusedPair {
    enum class Reason {
        NotAPlainName,       // '/', '\', NUL, "." or ".."
        TooLong,             // more than 255 bytes of UTF-8
        RefusedByFileSystem, // the rules of the folder's FAT, exFAT or NTFS
        Taken,               // another entry keeps the name: a file outside the batch, a folder
        TakenByLaterFile,    // a file further down the list still bears it when its turn comes
    };
    qsizetype line = 0;
    Reason reason = Reason::NotAPlainName;
    qsizetype heldBy = -1; // TakenByLaterFile: the line of the file that bears the name

    bool operator==(const RefusedPair &) const = default;
};

// Walks the rename pass as it will run, in list order, without touching a file: names are
// the name lines as they stand in the editor (made here the names the batch writes), files
// the listed files beside them. A name is held against the folder's names as the context
// read them, changed by every rename the walk expects to succeed, so a swap fails both
// pairs as the pass does. Empty lines are left to the batch's own check. One pass over the
// batch; where the folder cannot be read, only the names themselves are judged.
QList<RefusedPair> refusedPairs(const QList<ListedFile> &files, const QStringList &names,
                                RenameContext &context);

// Why the pair is refused, as the confirmation tells it.
QString refusalReason(const RefusedPair &refused);
