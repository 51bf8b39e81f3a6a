#pragma once

#include "core/platform/volumeprobe.h"

#include <QByteArray>

#include <chrono>

class UserDialogs;

namespace platform {
struct Services;
}

// At start-up, once the window is there: settles each rename batch that never reached its
// end (the program was killed, the machine lost power) and that no running process holds.
// Each batch's folder is looked at first, off the window's thread, and waited for to answer
// at most lookDeadline in all (the drive list's deadline): a folder that has not answered by
// then leaves its batch for a later start, told in one hint; one that has is read to its
// end. A batch that renamed nothing, and one whose journal could not be finished (a full
// disk), is settled from its marks and the disk without a question (the latter said once).
// The others lead to one question, which lists them where there are several: Yes takes back
// what each did; No keeps the files as they are, brings a file left under a temporary name
// to the name it was meant to get, and keeps the journals for a later undo. The renames run
// off the window's thread, with the progress window, and end in one box. A journal that
// cannot be read, or that is not the user's alone, is named in one box and never acted
// upon; a journals folder that cannot be read is said once. Gives the folder of the newest
// batch asked about and settled, or nothing.
QByteArray recoverInterruptedRenames(
    UserDialogs &dialogs, const platform::Services &services,
    std::chrono::milliseconds lookDeadline = platform::VolumeProbe::defaultDeadline);
