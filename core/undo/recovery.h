#pragma once

#include <QByteArray>

class UserDialogs;

namespace platform {
struct Services;
}

// At start-up, before anything else: each rename batch that never reached its end (the
// program was killed, the machine lost power) and that no running process holds leads to
// one question. Yes takes back what was done; No keeps the files as they are, brings a file
// left under a temporary name to the name it was meant to get, and keeps the journal for a
// later undo. A batch whose journal could not be finished (a full disk) is settled from its
// marks and the disk without a question, and said once. A journal that cannot be read is
// told and left alone. Gives the folder of the last batch recovered, or nothing.
QByteArray recoverInterruptedRenames(UserDialogs &dialogs, const platform::Services &services);
