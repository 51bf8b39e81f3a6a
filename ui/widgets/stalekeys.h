#pragma once

class QWidget;

// Keeps keys to the window they were aimed at. A key pressed while the program is busy
// waits in the queue and goes to whatever window has the focus once it is read, and a key
// held down goes on sending presses (auto-repeat) to wherever the focus is: after a dialog
// closes, or as a window appears, both would land in a window the user did not aim them at
// (a second Enter meant for a dialog slow to close would add an empty line to the names, or
// stop the batch the first one started).
namespace StaleKeys {

// Drops the key presses and mouse clicks that have come in but are not handled yet; called
// as a dialog closes or a window appears, so that what was meant for the one before does
// not reach the next.
void dropQueued();

// Makes window, and the controls in it, ignore a key whose press it did not take: the
// repeats of a key held down since before the key went to it, and the key's release.
void ignoreHeldKeys(QWidget *window);

} // namespace StaleKeys
