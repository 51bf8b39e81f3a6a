#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class QTranslator;
namespace platform {
class FileSystem;
}

// What the command line asks of the program: `kolvane [-r] [FOLDER | FILE]`, --subfolders,
// --help, --version.
struct StartOptions {
    // The folder to open, by its path's bytes as the argument gave them: the folder given,
    // or the folder that holds the file given. Empty: the program starts in its working
    // directory.
    QByteArray folder;
    // A path asked for that does not exist, as given: the window says so too, since a
    // program started from a launcher has no standard error anyone reads.
    QString missing;
    // --subfolders (-r): the list holds the files of every folder below the one opened too.
    bool subfolders = false;
    // The help or the version, for standard output.
    QString output;
    // A message for the user, for standard error: a path that does not exist, an unknown
    // option.
    QString error;
    // The program ends at once with exitCode instead of opening its windows.
    bool exits = false;
    int exitCode = 0;
};

// Parses the program's arguments, the program's name first, as main() has them (after the
// application object took its own options). Relative paths are taken from the working
// directory, and what a path names is looked up through fileSystem. The texts are in the
// language of translator, which the program loads for the desktop's language (the help is
// asked before the application object, which would hold the translations, exists);
// without one, in that of the translations installed.
StartOptions parseCommandLine(const QList<QByteArray> &arguments,
                              const platform::FileSystem &fileSystem,
                              const QTranslator *translator = nullptr);

// The arguments of main(), byte for byte: a folder whose name is not UTF-8 has no exact
// text, so the path is never decoded.
QList<QByteArray> argumentsOf(int argc, char *argv[]);

// Writes the output and the error of options to standard output and standard error.
void printStartMessages(const StartOptions &options);
