#pragma once

#include <QString>

class QWidget;

// A window's size and whether it was maximized, kept in the program's settings under a key
// of its own between runs. The place is not kept: the windows open centred, as they always
// did.
namespace RememberedSize {

// Gives window, before it is first shown, the size it had when it was last closed, within
// its screen's area and never below its minimum size, and maximizes it where it was.
void restore(QWidget *window, const QString &key);
// Keeps window's size (its size before it was maximized, where it is) and state.
void remember(const QWidget *window, const QString &key);

} // namespace RememberedSize
