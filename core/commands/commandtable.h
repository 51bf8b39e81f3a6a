#pragma once

#include "core/commands/namescommand.h"

#include <QAnyStringView>

#include <span>

// The commands that fill or edit the names list, in the order of the window's menus. A new
// command is one row here and its function (CONTRIBUTING.md).
std::span<const NamesCommand> namesCommands();

// The command with the window's action name, or null.
const NamesCommand *findNamesCommand(QAnyStringView name);

// Runs the command over the work lists (see NamesCommand::Function).
void runNamesCommand(const NamesCommand &command, WorkLists &lists, UserDialogs &dialogs,
                     const platform::FileSystem &fileSystem, const CommandOptions &options = {});
