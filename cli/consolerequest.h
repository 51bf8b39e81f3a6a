#pragma once

#include "core/commands/namescommand.h"
#include "core/listing/filekinds.h"

#include <QByteArray>
#include <QList>
#include <QString>

// One step of the names: a command of the table with what its option gave it.
struct ConsoleStep {
    const NamesCommand *command = nullptr;
    QString pattern;        // --tags
    QByteArray namesFile;   // --names-file, by its path's bytes; "-" for standard input
    ReplaceOptions replace; // --find, --replace-with
};

// What the command line asks for: `kolvane-cli rename [OPTIONS] FOLDER`, `history`,
// `undo [BATCH]`, `recover`, or the help or the version.
struct ConsoleRequest {
    enum class Command { Help, Version, Rename, History, Undo, Recover };
    Command command = Command::Help;

    // rename: the steps in the order given, the folder (absolute and clean, by its bytes)
    // and how it is listed.
    QList<ConsoleStep> steps;
    QByteArray folder;
    FileKinds kinds = FileKinds::Mp3Only;
    bool subfolders = false;
    CodePage codePage = CodePage::Auto;
    // How the renames and undos are asked about, and what is printed.
    bool yes = false;
    bool dryRun = false;
    bool json = false;
    // recover: keep the files as they are instead of taking the renames back.
    bool keep = false;
    // undo: the batch, by its id or the start of it; empty for the last one.
    QByteArray batch;

    // Why the command line is refused, in the user's words; empty where it is not.
    QString error;
    bool readsStandardInput() const;
};

// Parses the program's arguments, the program's name first, by their bytes. The folder is
// made absolute from the working directory.
ConsoleRequest parseConsoleArguments(const QList<QByteArray> &arguments);
