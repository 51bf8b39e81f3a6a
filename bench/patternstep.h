#pragma once

class UserDialogs;
class WorkLists;
namespace platform {
class FileSystem;
}

// READTAGS as OK in its dialog runs it, with the dialog's first pattern, "{artist} -
// {title}": every tag of each listed file read in parallel, the names filled by the
// pattern. The dialog's preview of ten files is left out; the folder's reads are the
// command's cost.
void readTagsForBenchmark(WorkLists &lists, UserDialogs &dialogs,
                          const platform::FileSystem &fileSystem);
