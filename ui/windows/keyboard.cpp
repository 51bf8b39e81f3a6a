#include "ui/windows/keyboard.h"

#include <QAction>
#include <QMenuBar>
#include <QShortcut>
#include <QStyle>
#include <QWidget>

namespace Keyboard {

void openMenuWithF10(QMenuBar *bar)
{
    auto *key = new QShortcut(QKeySequence(Qt::Key_F10), bar->window());
    QObject::connect(key, &QShortcut::activated, bar, [bar] {
        const QList<QAction *> menus = bar->actions();
        if (!menus.isEmpty() && !bar->isNativeMenuBar())
            bar->setActiveAction(menus.constFirst());
    });
}

void markFocus(QWidget *window)
{
    // Only the focused state gets a rule: otherwise the style draws the frame as always. The
    // frame keeps the style's own width, so nothing inside moves when the focus comes.
    const int width = std::max(1, window->style()->pixelMetric(QStyle::PM_DefaultFrameWidth));
    window->setStyleSheet(window->styleSheet() +
                          QStringLiteral("QAbstractScrollArea:focus { border: %1px solid "
                                         "palette(highlight); }")
                              .arg(width));
}

} // namespace Keyboard
