#pragma once

#include "core/listing/listedfile.h"
#include "core/listing/listedfolders.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <vector>

// The pairs of a finished batch, line by line: the names list's lines, whether each line's
// file got its line's name, and the old names of the files that did not, in line order. A
// renamed file's name is its line in UTF-8, so its old name need not be kept (a batch of a
// million files would otherwise hold every name twice more while the folder is read again).
struct PairsAfterRename {
    QStringList lines;
    std::vector<bool> renamed;
    QList<QByteArray> keptNames;
    // Where the listing held the folders below: each line's folder, its row in folders.
    // Empty for the folder alone.
    std::vector<quint32> folderOf;
    ListedFolders folders;
};

// The names list for the folder's listing after a batch, so that every line stands beside
// the file it was paired with: each listed file gets its pair's line (the new name where
// it was renamed, the line as written where its rename failed or was not needed). Lines of
// files that left the listing (a new name without ".mp3") are dropped; a listed file that
// was in no pair (one that appeared meanwhile) gets its own shown name, which leaves it as
// it is in the next batch. A file is known by its folder and its name (folders is the table
// of the new listing), so that two albums' "01 - Intro.mp3" stay apart. One pass over each
// list.
QStringList pairedLinesAfterRename(const PairsAfterRename &pairs, const QList<ListedFile> &listing,
                                   const ListedFolders &folders = {});
