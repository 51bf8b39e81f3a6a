// Ends the way its argument names, with the program's own handlers of such ends installed,
// so that a test can see what each end leaves on standard error.
#include "ui/app/lastwords.h"
#include "ui/app/programapplication.h"

#include <QScopeGuard>
#include <QTimer>
#include <QWidget>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

int main(int argc, char *argv[])
{
    LastWords::install();
    const auto ends = qScopeGuard(LastWords::mainEnds);
    const QByteArray end = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    if (end == "uncaught")
        throw std::runtime_error("проба");
    if (end == "fatal")
        qFatal("проба");
    if (end == "display") {
        // What Qt's X11 platform does when the X server goes away.
        qWarning("The X11 connection broke (error 1). Did the X11 server die?");
        std::exit(1);
    }
    if (end == "exit")
        std::exit(3);
    if (end == "term")
        std::raise(SIGTERM);
    if (end == "segv")
        std::raise(SIGSEGV);
    if (end == "pipe") {
        // Far more than a pipe holds, into one whose reader is gone.
        const QByteArray block(64 * 1024, 'x');
        for (int i = 0; i < 64; ++i)
            std::fwrite(block.constData(), 1, size_t(block.size()), stdout);
        std::fflush(stdout);
        std::fprintf(stderr, "written\n");
        return 0;
    }
    if (end == "event") {
        ProgramApplication application(argc, argv);
        QTimer::singleShot(0, [] { throw std::runtime_error("проба"); });
        // The error box is open by now: closed, the program goes on to its end.
        QTimer::singleShot(500, [] {
            if (QWidget *box = QApplication::activeModalWidget())
                box->close();
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        });
        return application.exec();
    }
    return 0;
}
