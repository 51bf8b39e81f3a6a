#pragma once

#include "core/listing/listedfile.h"
#include "core/listing/listedfolders.h"
#include "core/platform/folderwatch.h"
#include "core/rename/packednames.h"

#include <QHash>
#include <QStringList>

// A folder's listing as it was before another program changed the folder, with the names
// list's lines where they were paired with it (as many lines as files).
struct FilesBeforeChange {
    // The files' places (ListedFolders::placeOf: their names, with their folders' paths
    // below the chosen folder where they are below it), in list order.
    PackedNames names;
    QStringList lines; // empty where the names list was not paired with the files
    // The shown text of each file whose name does not show as its UTF-8 stands (one in an
    // 8-bit code page), by its place; only where the lines pair.
    QHash<qsizetype, QString> ownTexts;

    // The listing (its files in the folders of the table) and the lines as they are now;
    // lines are kept only where they pair.
    static FilesBeforeChange of(const QList<ListedFile> &files, QStringList lines,
                                const ListedFolders &folders = {});
    // Whether line i shows its file's own name: it means "leave the file as it is", and
    // follows the file's new name where another program renamed it. Asked only for the
    // few files renamed, so that a folder of 100,000 is not decoded name by name.
    bool lineShowsOwnName(qsizetype i) const;
};

// The lines for the folder's new listing, each beside the file it was paired with, and what
// changed among the listed files.
struct LinesAfterChange {
    QStringList lines;      // empty where the lines before were not paired
    qsizetype appeared = 0; // listed files that were in no pair
    qsizetype left = 0;     // files of the pairs that are no longer listed
    qsizetype renamed = 0;  // listed files of a pair under a name another program gave them
};

// Pairs the lines with the new listing as after a batch: a file keeps its line; a line
// whose file is no longer listed is dropped; a listed file that was in no pair gets its own
// shown name. A file is known by its name, and by the renames the watch saw (changes, in
// the order they happened): a file another program renamed keeps its line, and a line that
// showed its old name shows the new one. A file that left and came back under its name (a
// program that saves a file under a temporary name and moves it over the old one) is the
// same file; one that another rename put over it is not. Where the changes overflowed, the
// files are known by their names alone. A file is known by its folder too where the listing
// holds the folders below (folders is the new listing's table): a folder another program
// renamed keeps the lines of its files. One pass over each list.
LinesAfterChange pairedLinesAfterChange(const FilesBeforeChange &before,
                                        const platform::FolderChanges &changes,
                                        const QList<ListedFile> &listing,
                                        const ListedFolders &folders = {});
