#pragma once

#include <functional>

class UserDialogs;

// Runs work on a thread of its own and returns once it has ended, rethrowing what it threw.
// The work talks to the user through the dialogs it is handed, and the calling thread shows
// everything it asks for: each box waits on the work's thread until the calling thread has
// shown it on dialogs and has the answer; each progress report reaches dialogs on the
// calling thread, and between them, about every 20 ms, dialogs.keepResponsive() lets the
// window keep itself painted. So the window's thread never waits inside a system call the
// work makes (a folder on a mount that has stopped answering), and no window is touched
// from another thread. The calling thread never turns an event loop itself.
void runOffThread(UserDialogs &dialogs, const std::function<void(UserDialogs &)> &work);
