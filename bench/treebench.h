#pragma once

#include <QList>
#include <QString>

// The collection benchmark: a folder with every folder below it, listed by the program
// (the core's tree scan) against the tree floor (treefloor.h), warm and, where the page
// cache may be dropped, cold; the listing's memory per file; and, unless the listing alone
// is asked for, the whole job through the main window with its subfolders against the
// floor's whole job, with the peak memory of the program's passes. Each collection is FILES files
// in ALBUMS album folders (mp3tree.h), run in a child process of its own so that its peak
// memory is its own, and the table is printed at the end.
struct TreeSize {
    int files = 0;
    int albums = 0;
};

// The parent: runs each collection in a child and prints the table; 0 on success.
int runTreeBench(const QString &directory, const QList<TreeSize> &sizes, int runs, bool warmOnly,
                 bool listingOnly);
// The child for one collection; prints its figures for the parent.
int runTreeChild(const QString &directory, TreeSize size, int runs, bool warmOnly,
                 bool listingOnly);
// "100000:10000,1000000:50000"; throws std::runtime_error for anything else.
QList<TreeSize> parseTreeSizes(const QString &text);
