// The program entry: the application, its three windows and the message loop.
#include "core/base/freedmemory.h"
#include "translations/desktoplanguage.h"
#include "translations/programtranslations.h"
#include "ui/app/commandline.h"
#include "ui/app/lastwords.h"
#include "ui/app/programapplication.h"
#include "ui/app/programservices.h"
#include "ui/app/programwindows.h"
#include "ui/windows/commandboundary.h"
#include "ui/windows/forms.h"
#include "ui/windows/main.h"

#include <QScopeGuard>
#include <QTranslator>

int main(int argc, char *argv[])
{
    boundMemoryHeaps();
    LastWords::install();
    // Set last, once every local is gone: an exit after main returns is the program's own.
    const auto ends = qScopeGuard(LastWords::mainEnds);
    // The command line speaks the desktop's language (a script that sets LANG gets what it
    // asks for), loaded here: --help and --version answer before the application exists.
    QTranslator commandLineTexts;
    ProgramTranslations::loadProgramTexts(commandLineTexts, desktopLanguage());
    // The title names the program; no display name is set, so window captions stay exactly
    // as the windows give them. Set before the services, whose data folder holds the name.
    QApplication::setApplicationName(applicationTitle());
    // The system as the whole program reaches it, from the command line on.
    auto services = std::make_unique<ProgramServices>();
    // --help and --version answer before the application connects to a display.
    if (const StartOptions early =
            parseCommandLine(argumentsOf(argc, argv), services->fileSystem(), &commandLineTexts);
        early.exits && !early.output.isEmpty()) {
        printStartMessages(early);
        return early.exitCode;
    }
    ProgramApplication application(argc, argv);
    QApplication::setWindowIcon(Forms::programIcon());
    // The menu entry's name, by which desktops (Wayland's above all) give the window the
    // entry's icon and name.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.kolvane.Kolvane"));

    // Qt's own options (-platform, -style...) are gone from argc and argv by now.
    const StartOptions start =
        parseCommandLine(argumentsOf(argc, argv), services->fileSystem(), &commandLineTexts);
    printStartMessages(start);
    if (start.exits)
        return start.exitCode;

    // The windows install the translations of the language chosen, Qt's own with them.
    const Windows windows = startWindows(start, std::move(services));
    QApplication::exec();
    return 0;
}
