#include "ui/windows/forms.h"

#include "ui/windows/anchoredcontrols.h"
#include "ui/windows/windowplacement.h"

#include <QDialog>
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <cmath>

namespace {

bool placedByLayout(const QWidget *widget)
{
    const QWidget *parent = widget->parentWidget();
    return parent && parent->layout() && parent->layout()->indexOf(widget) >= 0;
}

// Only plain containers hold controls from the layout; the inner parts of complex controls
// (scroll bars, viewports, headers) are placed by their owners and left alone.
bool isContainer(const QWidget *widget)
{
    const QByteArray className = widget->metaObject()->className();
    return className == "QWidget" || className == "QFrame";
}

void scaleFont(QWidget *widget)
{
    const QVariant height = widget->property("fontHeight");
    if (!height.isValid())
        return;
    QFont font = widget->font();
    font.setPixelSize(std::max(1, Forms::scaled(widget, height.toInt())));
    widget->setFont(font);
}

void scaleTree(QWidget *parent)
{
    for (QObject *child : parent->children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (!widget || widget->isWindow())
            continue;
        scaleFont(widget);
        const QVariant itemHeight = widget->property("itemHeight");
        if (itemHeight.isValid())
            widget->setProperty("itemHeight", Forms::scaled(widget, itemHeight.toInt()));
        if (!placedByLayout(widget))
            widget->setGeometry(Forms::scaled(widget, widget->geometry()));
        if (isContainer(widget))
            scaleTree(widget);
    }
}

// Makes widget taller by delta: what lies below it in its container moves down, and the
// container grows with it, up to the window.
void growDown(QWidget *widget, int delta)
{
    QWidget *parent = widget->parentWidget();
    const int oldBottom = widget->geometry().bottom();
    // A window or container of fixed size keeps a fixed size, the larger one.
    if (widget->minimumSize() == widget->maximumSize())
        widget->setFixedSize(widget->width(), widget->height() + delta);
    else
        widget->resize(widget->width(), widget->height() + delta);
    if (widget->isWindow() || !parent)
        return;
    for (QObject *child : parent->children()) {
        auto *sibling = qobject_cast<QWidget *>(child);
        if (sibling && sibling != widget && !sibling->isWindow() && sibling->y() > oldBottom)
            sibling->move(sibling->x(), sibling->y() + delta);
    }
    growDown(parent, delta);
}

// The designed heights hold the text in the designed font; the system's font at another
// resolution may need a few pixels more per line, and a cut-off last line is lost text.
void fitWrappedLabels(QWidget *window)
{
    for (QLabel *label : window->findChildren<QLabel *>()) {
        if (!label->wordWrap() || placedByLayout(label))
            continue;
        const int delta = label->heightForWidth(label->width()) - label->height();
        if (delta > 0)
            growDown(label, delta);
    }
}

} // namespace

namespace Forms {

double layoutScale(const QWidget *widget)
{
    return widget->logicalDpiY() / 120.0;
}

int scaled(const QWidget *widget, int pixels)
{
    return static_cast<int>(std::lround(pixels * layoutScale(widget)));
}

QSize scaled(const QWidget *widget, QSize size)
{
    return {scaled(widget, size.width()), scaled(widget, size.height())};
}

QRect scaled(const QWidget *widget, QRect rect)
{
    return {scaled(widget, rect.x()), scaled(widget, rect.y()), scaled(widget, rect.width()),
            scaled(widget, rect.height())};
}

void applyLayout(QWidget *window)
{
    scaleFont(window);
    scaleTree(window);
    // Once every font is final.
    fitLabels(window);
    window->resize(scaled(window, window->size()));
    fitWrappedLabels(window);

    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Button));
    window->setPalette(palette);
}

void fitLabels(QWidget *window)
{
    for (QLabel *label : window->findChildren<QLabel *>()) {
        if (label->property("autoSize").toBool())
            label->adjustSize();
    }
}

void fitTexts(QWidget *window)
{
    fitLabels(window);
    fitWrappedLabels(window);
}

void prepareFixedDialog(QWidget *dialog)
{
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    applyLayout(dialog);
    dialog->setFixedSize(dialog->size());
    dialog->setWindowIcon(programIcon());
}

void prepareGrowingDialog(QWidget *dialog)
{
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                           Qt::WindowCloseButtonHint);
    applyLayout(dialog);
    dialog->setMinimumSize(dialog->size());
    if (auto *asDialog = qobject_cast<QDialog *>(dialog))
        asDialog->setSizeGripEnabled(true);
    new AnchoredControls(dialog);
    dialog->setWindowIcon(programIcon());
}

void centreOnScreen(QWidget *window)
{
    const QScreen *screen = window->screen();
    if (!screen)
        return;
    // A move takes a maximized window out of its state: it is moved as it will stand once
    // the user restores it, and maximized again.
    const Qt::WindowStates state = window->windowState();
    window->move(WindowPlacement::placeWithin(WindowPlacement::frameSize(window),
                                              screen->availableGeometry())
                     .topLeft());
    if (window->windowState() != state)
        window->setWindowState(state);
}

} // namespace Forms

// Outside any namespace, as Q_INIT_RESOURCE requires. The resources live in a static
// library, so they must be registered by hand.
static void initResources()
{
    Q_INIT_RESOURCE(kolvane);
}

QIcon Forms::programIcon()
{
    static const bool initialised = (initResources(), true);
    Q_UNUSED(initialised);
    QIcon icon;
    icon.addFile(QStringLiteral(":/icons/kolvane-16.png"), QSize(16, 16));
    icon.addFile(QStringLiteral(":/icons/kolvane-32.png"), QSize(32, 32));
    return icon;
}
