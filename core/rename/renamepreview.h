#pragma once

#include "core/base/outcome.h"
#include "core/listing/filekinds.h"
#include "core/listing/listedfolders.h"
#include "core/rename/renamepreflight.h"

#include <QString>
#include <QStringList>

// What a rename batch is about to do, told to the user before they confirm it: the folder,
// how many files get a new name, the first pairs as "old → new", and a warning when some new
// names lose the ".mp3" ending (when the list shows every sound file: the extension of
// their own file), since such files may drop out of the file list afterwards.
//
// names are the name lines as they stand in the editor; they are made here the names the
// batch writes (writtenname.h), so the preview shows what will happen without the editor
// being touched before the user has answered. One pass over the batch. refused are the
// pairs the pass will refuse (see refusedPairs): they are not counted among those that get
// a new name, and the first of them are shown with their reasons. A new name that starts
// with a dot leaves the list as one without the file's extension does and is counted with
// those.
QString renamePreview(const QString &directory, const QStringList &files, const QStringList &names,
                      FileKinds kinds = FileKinds::Mp3Only, const QList<RefusedPair> &refused = {});

// The preview's one pass over the batch, which needs no pre-flight: it can be made while
// the pre-flight reads the folder.
// Where the list holds several folders (folders), each file goes by its path below the
// chosen folder, and the folders of the files that get a new name are counted.
struct RenameSurvey {
    bool countsDiffer = false;
    qsizetype renamed = 0;          // pairs whose new name differs from the file's
    qsizetype unnamed = 0;          // empty name lines
    qsizetype withoutExtension = 0; // new names that leave the list
    QStringList firstPairs;         // "old → new" of the first renamed pairs
    qsizetype folders = 0;          // the folders of the renamed pairs; 0 for a folder alone
};
RenameSurvey surveyRenames(const QList<ListedFile> &files, const QStringList &names,
                           FileKinds kinds, const ListedFolders &folders = {});

// The preview from a survey of the same files and names. Where blockedBy is given (see
// renameBlocked), it is the first line, and no file is counted as getting a new name.
// Where the files of several folders are listed (folders), the count of files says in how
// many folders they are, and each file goes by its path below the chosen folder.
// unwritableFolders are the folders of such a list that cannot be written to, each as
// "«folder»: reason": their files are counted among those refused and named by folder.
QString renamePreview(const QString &directory, const RenameSurvey &survey,
                      const QList<ListedFile> &files, const QStringList &names, FileKinds kinds,
                      const QList<RefusedPair> &refused, const QString &blockedBy = {},
                      const ListedFolders &folders = {}, const QStringList &unwritableFolders = {});

// Why no file of the batch can get its new name, where that is known before it starts:
// the folder cannot be written to (folderWritable, looked at only where some name
// differs), or every pair whose name differs is refused. Empty where some file can, and
// where no name differs or a name is empty: the batch's own checks come after OK then.
QString renameBlocked(const RenameSurvey &survey, const QList<RefusedPair> &refused,
                      const Outcome<void> &folderWritable);

// How many pairs the preview spells out before it sums up the rest.
inline constexpr qsizetype renamePreviewPairs = 5;
// How many refused pairs it shows with their reasons.
inline constexpr qsizetype renamePreviewRefusals = 3;
