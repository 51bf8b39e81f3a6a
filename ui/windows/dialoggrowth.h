#pragma once

#include <QObject>
#include <QRect>
#include <QSize>

#include <vector>

class QWidget;

// Lets a dialog whose controls stand where its layout puts them (Forms::applyLayout) be made
// larger than it was designed, never smaller. A control names the dialog's edges it keeps
// its distance to in its "anchors" property ("left", "top", "right", "bottom", separated by
// commas; "left,top" where it has none): kept to both edges of a direction it stretches with
// the dialog, kept to the right or the bottom edge alone it moves with it.
class DialogGrowth : public QObject {
public:
    // Prepares dialog as Forms::prepareFixedDialog does, but with a border that resizes, a
    // maximize button and a size grip; its designed size, scaled, becomes its least size.
    explicit DialogGrowth(QWidget *dialog);

    // The size to open at: the size remembered from before where there is one, no smaller
    // than designed and no larger than the screen's free area.
    void restoreSize(QSize remembered);
    // The size to remember: the dialog's own, or the one it had before it was maximized.
    QSize sizeToRemember() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();

    struct Anchored {
        QWidget *control;
        QRect designed;
        bool left, top, right, bottom;
    };
    QWidget *m_dialog;
    QSize m_designed;
    std::vector<Anchored> m_controls;
};
