#pragma once

class QMenuBar;
class QWidget;

// What the main window adds for working from the keyboard.
namespace Keyboard {

// F10 opens the first menu of bar, as on other desktops. Qt leaves this key to the platform
// and does nothing with it on Linux.
void openMenuWithF10(QMenuBar *bar);

// Marks the list or editor under window that has the keyboard focus with a frame in the
// highlight colour. The Fusion style marks a focused combo box but leaves the frame of a
// focused list, tree or text editor as it is, so the user cannot see where keys go.
void markFocus(QWidget *window);

} // namespace Keyboard
