#pragma once

#include <QString>

class UserDialogs;
class WorkLists;

namespace platform {
class FileSystem;
}

// The commands that fill or edit the whole names list. Each reads the list once and hands
// the editor the new text in one call: an edit per line would cost a change notification
// and an undo step per line, far too slow on 100,000 names. The text is built so that the
// counters read the same as after editing line by line, a final line break included.

// Replaces the names list with the listed file names, unchanged, in list order.
void readFileNames(WorkLists &lists);

// Asks for a names text file and replaces the names list with its lines. Cancelling
// leaves the list as it was; a file that cannot be read throws KolvaneError and the list
// keeps its text.
void readNamesFromFile(WorkLists &lists, UserDialogs &dialogs,
                       const platform::FileSystem &fileSystem);
// The same for a file already chosen (one dropped on the editor): the same limits, the
// same refusal, one change of the list.
void readNamesFromPath(WorkLists &lists, const QString &path,
                       const platform::FileSystem &fileSystem);

// Puts the line number, 1-based and of at least two digits, and " - " in front of every
// counted line ("01 - ", ..., "100 - "). Where the list shows the files of several folders,
// each folder's files are numbered from 01 (an album's tracks): a line counts in the folder
// of the file beside it, a line below the last file in the last file's folder.
void addNumbers(WorkLists &lists);

// Puts ".mp3" behind every counted line; when the list shows every sound file, each line
// gets the extension of the file it is paired with instead, in lower case (".flac" beside
// "Song.FLAC"), and a line without a file is left as it is.
void addExtensions(WorkLists &lists);
