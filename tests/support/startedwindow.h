#pragma once

#include "tests/support/tempdirectory.h"
#include "ui/app/programwindows.h"
#include "ui/widgets/nameseditor/nameseditor.h"
#include "ui/windows/main.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QTimer>

#include <functional>

// The program's windows started in a folder of their own, for the tests that drive the main
// window and its dialogs from outside.
struct StartedWindow {
    TempDirectory dir;
    Windows windows;

    // Creates the windows with dir as the current folder, as a start from that folder does.
    void start()
    {
        const QString previous = QDir::currentPath();
        QDir::setCurrent(dir.path());
        windows = createWindows();
        QDir::setCurrent(previous);
    }
    TFmMain *main() const { return windows.FmMain.get(); }
    QAction *action(const char *name) const
    {
        return main()->findChild<QAction *>(QLatin1String(name));
    }
    NamesEditor *editor() const
    {
        return main()->findChild<NamesEditor *>(QStringLiteral("MmNewName"));
    }

    // Triggers the action and runs code in its modal dialog once it is up. Fails, rather than
    // hangs, when no dialog comes within five seconds. The dialog is looked for by a timer
    // that never waits itself: a command may let events through before its dialog opens (the
    // pattern command reads the samples' tags first), and a wait inside one of those would
    // keep the dialog from ever opening.
    template <typename Dialog>
    bool inDialog(const char *actionName, const std::function<void(Dialog *)> &code) const
    {
        bool ran = false;
        int looks = 0;
        QTimer timer;
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, main(), [&] {
            auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
            if (!dialog) {
                if (++looks > 500)
                    timer.stop();
                return;
            }
            timer.stop();
            ran = true;
            code(dialog);
            if (dialog->isVisible()) // a check failed before the dialog was closed
                dialog->reject();
        });
        timer.start();
        action(actionName)->trigger();
        return ran;
    }
};
