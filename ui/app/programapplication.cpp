/*
 * Overrides the application's event delivery, so that an exception leaving a handler under
 * notify() becomes a printed line and an error box, and passes language changes on to LastWords.
 */
#include "ui/app/programapplication.h"

#include "core/base/kolvaneerror.h"
#include "core/base/messages.h"
#include "ui/app/lastwords.h"
#include "ui/windows/commandboundary.h"

#include <QEvent>

#include <cstdio>
#include <exception>

ProgramApplication::ProgramApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool ProgramApplication::notify(QObject *receiver, QEvent *event)
{
    QString message;
    try {
        return QApplication::notify(receiver, event);
    } catch (const KolvaneError &error) {
        message = error.message();
    } catch (const std::exception &error) {
        message = QString::fromLocal8Bit(error.what());
    }
    std::fprintf(stderr, "%s\n", Messages::errorInEventHandler(message).toUtf8().constData());
    std::fflush(stderr);
    // A modal dialog goes before the active window, whose input it may be blocking; with neither
    // open, owner is null.
    QWidget *owner = activeModalWidget() ? activeModalWidget() : activeWindow();
    showCommandError(owner, message);
    // The handler broke off partway, so the event is reported as not handled.
    return false;
}

bool ProgramApplication::event(QEvent *event)
{
    // Qt sends this to the application object when a translator is installed or removed, so one
    // ProgramTranslations::use() can remake the lines several times.
    if (event->type() == QEvent::LanguageChange)
        LastWords::retranslate();
    return QApplication::event(event);
}
