#pragma once

#include <QApplication>

// The program's application object. An exception that escapes the handler of an event (a
// slot, a timer, a paint) outside the commands, which catch their own (runCommand), would
// otherwise pass through Qt's event loop, which cannot carry it, and end the program: here
// it is said on standard error and shown in the standard error box, as a command's is, and
// the program goes on.
class ProgramApplication : public QApplication {
public:
    ProgramApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

protected:
    // A change of the program's language also changes the lines said at its end.
    bool event(QEvent *event) override;
};
