#pragma once

#include "core/base/outcome.h"
#include "core/listing/filekinds.h"
#include "core/listing/listedfile.h"
#include "core/listing/listedfolders.h"
#include "core/platform/filesystem.h"

#include <QString>
#include <QStringList>

// The files of a directory as the file list shows them: regular files (or links to regular
// files) whose names end in ".mp3" in any letter case (or, for FileKinds::Audio, in any
// extension of core/listing/filekinds.h), hidden files left out,
// sorted by their shown names without regard to letter case. Each keeps its name's bytes.
// A directory that cannot be read, or whose reading breaks off, gives the system's reason.
// Names that are not valid UTF-8 are shown in namesPage (Auto: told from all of them). The
// directory is its path's bytes (folderpath.h).
Outcome<QList<ListedFile>> scanMp3Files(const platform::FileSystem &fileSystem,
                                        const QByteArray &directory,
                                        CodePage namesPage = CodePage::Auto,
                                        FileKinds kinds = FileKinds::Mp3Only);

// Both lists from one reading of the directory, for a window that shows both: a folder of
// 100,000 files is then read once, not once for its files and again for its few
// subdirectories.
struct DirectoryListing {
    QList<ListedFile> mp3Files; // as scanMp3Files gives them, of the kinds asked for
    // The subdirectories (and links to directories), hidden ones left out, in the same
    // order as the files; each by its name's bytes, shown name by name in namesPage as the
    // folder tree shows every folder (Auto: Windows-1251).
    QList<ListedFile> subdirectories;
    // The folders the files are in (each file names its row): the directory alone, or with
    // its subfolders (treescan.h) the directory and every folder below it that was read.
    ListedFolders folders;
    // The folders below that could not be read and are left out, by their paths below the
    // directory, in the order they would have been listed; empty for a folder alone.
    QList<QByteArray> unreadable;
};
// expectedFiles, where known (the count of the folder's last listing), sizes the list of
// files once, so that a folder of a million files is not read into a list twice as large
// as it needs.
Outcome<DirectoryListing> scanDirectory(const platform::FileSystem &fileSystem,
                                        const QByteArray &directory,
                                        CodePage namesPage = CodePage::Auto,
                                        FileKinds kinds = FileKinds::Mp3Only,
                                        qsizetype expectedFiles = 0);
