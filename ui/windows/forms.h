#pragma once

#include <QIcon>
#include <QRect>
#include <QSize>

class QWidget;

// The look the program's windows share. Their layouts are designed at 120 pixels per inch;
// every place, size and font height goes through layoutScale() so that the windows keep
// their proportions on any screen.
namespace Forms {

// The screen's logical DPI divided by 120.
double layoutScale(const QWidget *widget);
int scaled(const QWidget *widget, int pixels);
QSize scaled(const QWidget *widget, QSize size);
QRect scaled(const QWidget *widget, QRect rect);

// Prepares a window built from its layout: scales the window's size, its controls' places
// and sizes and the font heights the layout gives (the "fontHeight" and "itemHeight"
// properties, in pixels at 120 ppi), sizes labels marked "autoSize" to their text, lets a
// word-wrapped label whose text needs more lines than its place holds at this resolution
// grow downwards (its container and the window with it), and paints the window in the
// colour of button faces.
void applyLayout(QWidget *window);

// Sizes the labels marked "autoSize" to their text.
void fitLabels(QWidget *window);
// After the texts changed with the language: fitLabels, and a word-wrapped label that now
// needs more lines grows downwards as applyLayout lets it (it never shrinks again).
void fitTexts(QWidget *window);

// Prepares a dialog built from its layout (applyLayout) with a dialog border: fixed size,
// no minimize or maximize button, the program's icon.
void prepareFixedDialog(QWidget *dialog);

// Prepares a dialog built from its layout (applyLayout) that the user can make larger: never
// smaller than its layout, no minimize button, a size grip in its corner, the program's
// icon; its controls follow its edges as their "anchors" property says (AnchoredControls).
void prepareGrowingDialog(QWidget *dialog);

// Moves a window to the centre of its screen's available area, or where it does not fit, to
// the area's top or left edge (WindowPlacement::placeWithin), so its title stays on screen;
// a maximized window stays maximized and goes there when the user restores it.
void centreOnScreen(QWidget *window);

// The program's icon, in its 16 and 32 pixel images.
QIcon programIcon();

} // namespace Forms
