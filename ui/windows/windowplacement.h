#pragma once

#include <QRect>
#include <QSize>

class QWidget;

// Where windows go on the screen: pure functions over frame rectangles (the window with its
// title bar and border), so that any screen, scale factor or panel layout can be tried.
namespace WindowPlacement {

// A window of frame size within available (a screen's area without panels): centred where it
// fits, else, on each axis where it does not, at the start of the area, so that the title bar
// and the menu stay on the screen rather than both ends being cut.
QRect placeWithin(QSize frame, QRect available);

// A secondary window of frame size beside owner's frame: to its right where there is room,
// else to its left; else over it, moved down and right by keepVisible (the owner's title bar)
// so the owner's title stays visible, and shortened to end at the bottom of available if it
// must (the caller's window can be resized). Always within available where it fits.
QRect placeBeside(QSize frame, QRect owner, QRect available, int keepVisible);

// The size a window is given back, of wanted (its size when it was last closed) within
// room (the screen's area less the window's frame) and never below minimum, which wins
// where room is smaller still. An empty wanted size is none: the window takes minimum.
QSize sizeWithin(QSize wanted, QSize minimum, QSize room);

// The frame size of window: its frame once the window manager has framed it, else its size
// with a title bar's height above it.
QSize frameSize(const QWidget *window);
// The height of window's title bar: known once it is framed, else the style's estimate.
int titleBarHeight(const QWidget *window);

} // namespace WindowPlacement
