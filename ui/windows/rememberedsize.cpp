/*
 * Stores a window's size and maximized flag as two settings, key + "/size" and key + "/maximized",
 * which remember() writes and restore() reads back, so both need the same key.
 */
#include "ui/windows/rememberedsize.h"

#include "ui/windows/programsettings.h"
#include "ui/windows/windowplacement.h"

#include <QScreen>
#include <QWidget>

namespace {

QString sizeKey(const QString &key)
{
    return key + QStringLiteral("/size");
}

QString maximizedKey(const QString &key)
{
    return key + QStringLiteral("/maximized");
}

} // namespace

namespace RememberedSize {

void restore(QWidget *window, const QString &key)
{
    const ProgramSettings settings;
    const QSize wanted = settings.value(sizeKey(key)).toSize();
    // With nothing stored, toSize() gives an invalid size and the window keeps the one it has.
    if (const QScreen *screen = window->screen(); screen && wanted.isValid()) {
        // resize() takes a size without the frame, so the frame comes off the screen's area:
        // 1920x1040 less a 16x39 frame leaves 1904x1001.
        const QSize frame = WindowPlacement::frameSize(window) - window->size();
        window->resize(WindowPlacement::sizeWithin(wanted, window->minimumSize(),
                                                   screen->availableGeometry().size() - frame));
    }
    if (settings.value(maximizedKey(key), false).toBool())
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
}

void remember(const QWidget *window, const QString &key)
{
    ProgramSettings settings;
    const bool maximized = window->isMaximized();
    settings.setValue(sizeKey(key), maximized ? window->normalGeometry().size() : window->size());
    settings.setValue(maximizedKey(key), maximized);
}

} // namespace RememberedSize
