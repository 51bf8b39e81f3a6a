#pragma once

#include <QObject>
#include <QRect>
#include <QSize>

#include <vector>

class QWidget;

// Keeps the controls of a window built from a layout of fixed places where they belong as
// the window grows beyond its designed size. A control names the window's edges it keeps its
// distance to in its "anchors" property ("left", "top", "right", "bottom", separated by
// commas; "left,top" where it has none): kept to both edges of a direction it stretches
// with the window, kept to the right or the bottom edge alone it moves with it.
class AnchoredControls : public QObject {
public:
    // Takes the window's present size and its controls' present places as the designed
    // ones; lives as long as the window.
    explicit AnchoredControls(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Anchored {
        QWidget *control;
        QRect designed;
        bool left, top, right, bottom;
    };
    void place();

    QWidget *m_window;
    QSize m_designed;
    std::vector<Anchored> m_controls;
};
