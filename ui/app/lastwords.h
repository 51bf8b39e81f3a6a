#pragma once

// What the program says on standard error when it ends without the user asking it to. Left
// to themselves these ends leave no word a user can read, or none at all: an exception no
// one catches (std::terminate), Qt's fatal messages, an exit() under the program (Qt's X11
// and Wayland platforms end the process with exit(1) when the display goes away), a signal
// that ends it (SIGTERM at logout, SIGHUP when its terminal closes, a crash). Each now
// leaves one line in the program's words; a write to a closed pipe no longer ends it at all
// (SIGPIPE is ignored), so that a launcher that closed the program's output cannot end it
// unsaid.
//
// None of these ends needs more than the line: a rename batch is written to its journal
// before its first rename and every later write of the journal replaces it whole, so the
// journal on disk is the running batch's at any moment, and the next start offers it to be
// recovered (the marks not yet written only make the disk decide for a few more pairs).
namespace LastWords {

// Installs the handlers: first thing in main, before anything can write or end.
void install();
// Makes the lines said at a signal again, in the language whose translations are installed
// now (the others are made as they are said).
void retranslate();
// From here on an exit() is the program's own: main is returning.
void mainEnds();

} // namespace LastWords
