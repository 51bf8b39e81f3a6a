// The command-line program: the same core as the window, on Qt Core alone.
#include "cli/consolehelp.h"
#include "cli/consolerequest.h"
#include "cli/consoletexts.h"
#include "cli/journalcommands.h"
#include "cli/renamecommand.h"
#include "cli/stopsignals.h"
#include "cli/terminal.h"
#include "core/base/clock.h"
#include "core/base/freedmemory.h"
#include "core/platform/posixfilestore.h"
#include "core/platform/posixfilesystem.h"
#include "core/platform/services.h"
#include "translations/desktoplanguage.h"
#include "translations/programtranslations.h"

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>

#include <csignal>

int main(int argc, char *argv[])
{
    boundMemoryHeaps();
    // Output to a closed pipe (`| head`) ends nothing; what is left is dropped.
    std::signal(SIGPIPE, SIG_IGN);
    StopSignals::install();
    // By their bytes: a folder whose name is not UTF-8 has no exact text.
    QList<QByteArray> arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QByteArray(argv[i]));

    QCoreApplication application(argc, argv);
    // The window's name: the journals' folder, and with it the history, is the same.
    QCoreApplication::setApplicationName(QStringLiteral("Kolvane"));
    ProgramTranslations translations;
    translations.use(consoleLanguage());

    const ConsoleRequest request = parseConsoleArguments(arguments);
    if (!request.error.isEmpty()) {
        Terminal::writeError(ConsoleTexts::said(request.error) + ConsoleTexts::moreHelp() +
                             QLatin1Char('\n'));
        return exitCode(ExitStatus::Usage);
    }
    switch (request.command) {
    case ConsoleRequest::Command::Help:
        Terminal::writeOut(consoleHelp());
        return exitCode(ExitStatus::Done);
    case ConsoleRequest::Command::Version:
        Terminal::writeOut(QStringLiteral("Kolvane " KOLVANE_VERSION "\n"));
        return exitCode(ExitStatus::Done);
    case ConsoleRequest::Command::Rename:
    case ConsoleRequest::Command::History:
    case ConsoleRequest::Command::Undo:
    case ConsoleRequest::Command::Recover:
        break;
    }

    // The seams, built once, as the window's start-up builds them: the journals in the
    // local data folder, where the window keeps them.
    const platform::PosixFileSystem fileSystem;
    platform::PosixFileStore store(
        QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)) +
        "/journals");
    const SteadyClock clock;
    const platform::Services services{fileSystem, store, clock};
    switch (request.command) {
    case ConsoleRequest::Command::Rename:
        return exitCode(runRenameCommand(request, services));
    case ConsoleRequest::Command::History:
        return exitCode(runHistoryCommand(request, services));
    case ConsoleRequest::Command::Undo:
        return exitCode(runUndoCommand(request, services));
    case ConsoleRequest::Command::Recover:
        return exitCode(runRecoverCommand(request, services));
    case ConsoleRequest::Command::Help:
    case ConsoleRequest::Command::Version:
        break;
    }
    return exitCode(ExitStatus::Done);
}
