#pragma once

class UserDialogs;

namespace platform {
struct Services;
}

// At start-up, before anything else: a rename batch that never reached its end (the
// program was killed, the machine lost power) leads to one question. Yes takes back what
// was done; No keeps the files as they are, brings a file left under a temporary name to
// the name it was meant to get, and keeps the journal for a later undo.
void recoverInterruptedRename(UserDialogs &dialogs, const platform::Services &services);
