#include "ui/windows/windowplacement.h"

#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace WindowPlacement {

namespace {

// The start of a span of length within [start, start + room): centred where it fits.
int placeOnAxis(int length, int start, int room)
{
    return length <= room ? start + (room - length) / 2 : start;
}

// value moved into [low, high], low winning where the range is empty.
int clampLow(int value, int low, int high)
{
    return std::max(low, std::min(value, high));
}

} // namespace

QRect placeWithin(QSize frame, QRect available)
{
    return {placeOnAxis(frame.width(), available.left(), available.width()),
            placeOnAxis(frame.height(), available.top(), available.height()), frame.width(),
            frame.height()};
}

QRect placeBeside(QSize frame, QRect owner, QRect available, int keepVisible)
{
    const int width = frame.width();
    const int height = frame.height();
    // Beside the owner, level with its top as far as the area lets.
    if (height <= available.height()) {
        const int top = clampLow(owner.top(), available.top(), available.bottom() + 1 - height);
        if (owner.right() + 1 + width <= available.right() + 1)
            return {owner.right() + 1, top, width, height};
        if (owner.left() - width >= available.left())
            return {owner.left() - width, top, width, height};
    }
    // Over the owner, below its title; where that leaves too little height, as high up as
    // the window then fits.
    int top = std::max(owner.top() + keepVisible, available.top());
    if (available.bottom() + 1 - top < height / 2)
        top = std::max(available.top(), available.bottom() + 1 - height);
    const int left =
        clampLow(owner.left() + keepVisible, available.left(), available.right() + 1 - width);
    return {left, top, std::min(width, available.right() + 1 - left),
            std::min(height, available.bottom() + 1 - top)};
}

QSize sizeWithin(QSize wanted, QSize minimum, QSize room)
{
    if (wanted.isEmpty())
        return minimum;
    return wanted.boundedTo(room).expandedTo(minimum);
}

int titleBarHeight(const QWidget *window)
{
    const int framed = window->geometry().top() - window->frameGeometry().top();
    return framed > 0 ? framed
                      : window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
}

QSize frameSize(const QWidget *window)
{
    const QRect frame = window->frameGeometry();
    if (frame != window->geometry())
        return frame.size();
    return window->size() + QSize(0, titleBarHeight(window));
}

} // namespace WindowPlacement
