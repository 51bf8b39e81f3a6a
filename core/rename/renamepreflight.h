#pragma once

#include "core/base/besidework.h"
#include "core/listing/listedfile.h"
#include "core/rename/packednames.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <future>
#include <vector>

class RenameContext;

// A pair the rename pass will refuse, known before it starts.
struct RefusedPair {
    enum class Reason : unsigned char {
        NotAPlainName,       // '/', '\', NUL, "." or ".."
        TooLong,             // more than 255 bytes of UTF-8
        RefusedByFileSystem, // the rules of the folder's FAT, exFAT or NTFS
        // Another entry keeps the name: a file outside the batch, a folder, a listed file
        // that keeps its name or whose own rename is refused.
        Taken,
        // The file's folder cannot be written to, where the list holds several folders:
        // the batch goes on with the others.
        FolderNotWritable,
    };
    qsizetype line = 0;
    Reason reason = Reason::NotAPlainName;

    bool operator==(const RefusedPair &) const = default;
};

// The names of a folder's entries.
struct FolderEntryNames : PackedNames {
    bool read = false; // false where the folder could not be read
};

// The pre-flight of one batch. Reading a folder of 100,000 entries takes the kernel about
// as long as judging the batch's names, and neither needs the other: the folder is read
// beside the calling thread (core/base/besidework.h) from the moment this is made, so that
// the caller can prepare the rest of the question meanwhile. The context must outlive this.
class RenamePreflight {
public:
    // The reading is waited for when this goes. Where it is not to go beside the calling
    // thread (one of many folders read side by side already), the folder is read when its
    // names are first needed.
    enum class Reading { OnAThreadOfItsOwn, WhenNeeded };
    explicit RenamePreflight(RenameContext &context, Reading reading = Reading::OnAThreadOfItsOwn);
    RenamePreflight(const RenamePreflight &) = delete;
    RenamePreflight &operator=(const RenamePreflight &) = delete;

    // As refusedPairs below; once only.
    QList<RefusedPair> refusedPairs(const QList<ListedFile> &files, const QStringList &names);

private:
    RenameContext &m_context;
    BesideResult<FolderEntryNames> m_reading;
};

// Walks the rename pass as it will run, in its order (RenameOrder), without touching a file:
// names are the name lines as they stand in the editor (made here the names the batch
// writes), files the listed files beside them. A new name is free where no entry of the
// folder bears it, or where the file that bears it moves on first (a chain, a swap, a
// rotation); an entry that stays keeps its name, compared as the folder's file system
// compares names. Empty lines are left to the batch's own check. One pass over the batch;
// where the folder cannot be read, only the names themselves are judged.
QList<RefusedPair> refusedPairs(const QList<ListedFile> &files, const QStringList &names,
                                RenameContext &context);

// Why the pair is refused, as the confirmation tells it.
QString refusalReason(const RefusedPair &refused);
