#pragma once

#include <QString>

// The command line's help, in the program's language: the commands, the steps of the names
// as the table of commands (commandtable.h) has them, the other options and the exit
// statuses.
QString consoleHelp();
