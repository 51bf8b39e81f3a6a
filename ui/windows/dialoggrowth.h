#pragma once

#include <QFlags>
#include <QList>
#include <QObject>
#include <QRect>
#include <QSize>

class QWidget;

// Lets a dialog whose controls stand where its layout puts them (Forms::applyLayout) be made
// larger than it was designed, never smaller: each control named here follows the width or
// height the dialog gains, by moving with the right or bottom edge or by growing with it;
// the others keep their places.
class DialogGrowth : public QObject {
public:
    enum Follow {
        MovesRight = 0x1,
        MovesDown = 0x2,
        GrowsWide = 0x4,
        GrowsTall = 0x8,
    };
    Q_DECLARE_FLAGS(Follows, Follow)

    struct Control {
        QWidget *widget;
        Follows follows;
    };

    // Prepares dialog as Forms::prepareFixedDialog does, but with a border that resizes
    // and a maximize button; its designed size, scaled, becomes its least size.
    DialogGrowth(QWidget *dialog, const QList<Control> &controls);

    // The size to open at: the size remembered from before where there is one, no smaller
    // than designed and no larger than the screen's free area.
    void restoreSize(QSize remembered);
    // The size to remember: the dialog's own, or the one it had before it was maximized.
    QSize sizeToRemember() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void follow();

    struct Placed {
        QWidget *widget;
        QRect designed;
        Follows follows;
    };
    QWidget *m_dialog;
    QSize m_designed;
    QList<Placed> m_controls;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(DialogGrowth::Follows)
