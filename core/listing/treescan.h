#pragma once

#include "core/base/outcome.h"
#include "core/listing/directoryscan.h"

// The deepest a walk goes below the chosen folder: folders further down are not entered.
inline constexpr int maxTreeDepth = 64;

// How many folders are read at once. Warm, the reads cost the kernel a few microseconds
// each and one thread is within reach of a plain loop; cold, each opening of a folder waits
// for the disk, which answers many at once.
struct TreeScanThreads {
    int count = 8;
};

// The listing of a folder with every folder below it (DirectoryListing): the files of the
// kinds asked for in tree order, a folder's own files in natural order, then its subfolders
// in natural order, each the same way within; each file names its folder's row. The
// subdirectories are the chosen folder's own, as scanDirectory gives them. Below the chosen
// folder, folders that are symbolic links are not followed, folders on another file system
// (a mount point below) are not entered, nor is a folder met again (the same device and
// inode: a bind mount), nor one whose name begins with "."; at most maxTreeDepth levels.
// Folders below that cannot be read are left out and named in unreadable. Names that are
// not valid UTF-8 are shown in namesPage (Auto: told from all the files' names together).
// Fails only where the chosen folder itself cannot be read.
Outcome<DirectoryListing> scanTree(const platform::FileSystem &fileSystem,
                                   const QByteArray &directory, CodePage namesPage = CodePage::Auto,
                                   FileKinds kinds = FileKinds::Mp3Only,
                                   TreeScanThreads threads = {});
