#pragma once

#include <QString>
#include <QStringList>

// What the command line asks of the program: `kolvane [FOLDER | FILE]`, --help, --version.
struct StartOptions {
    // The folder to open: the folder given, or the folder that holds the file given. Empty:
    // the program starts in its working directory.
    QString folder;
    // A path asked for that does not exist, as given: the window says so too, since a
    // program started from a launcher has no standard error anyone reads.
    QString missing;
    // The help or the version, for standard output.
    QString output;
    // A message for the user, for standard error: a path that does not exist, an unknown
    // option.
    QString error;
    // The program ends at once with exitCode instead of opening its windows.
    bool exits = false;
    int exitCode = 0;
};

// Parses the program's arguments, the program's name first, as QCoreApplication gives them.
// Relative paths are taken from the working directory.
StartOptions parseCommandLine(const QStringList &arguments);

// The arguments of main(), decoded as the system encodes them, for a parse before the
// application object exists (--help and --version answer without a display).
QStringList argumentsOf(int argc, char *argv[]);

// Writes the output and the error of options to standard output and standard error.
void printStartMessages(const StartOptions &options);
