#pragma once

#include "core/names/nametools.h"
#include "core/names/replaceengine.h"
#include "core/text/codepage.h"

#include <QLatin1String>
#include <QString>

#include <optional>

class UserDialogs;
class WorkLists;
namespace platform {
class FileSystem;
}

// What a command of the table is given besides the work lists. The window asks for it in
// its dialogs (the pattern, the replacement) and menus (the code page); the command line
// takes it from its options.
struct CommandOptions {
    CodePage codePage = CodePage::Auto; // READMP3TAG, READTAGS: the tags' 8-bit text
    QString pattern;                    // READTAGS
    // READFROMFILE: a names text already read (a names file's, or standard input's), or
    // the path of the file to read; with neither, the dialogs ask for a file.
    std::optional<QString> namesText;
    QString namesFile;
    ReplaceOptions replace;             // REPLACENAMES
    LineRange lines = LineRange::all(); // REPLACENAMES: the lines it replaces in
};

// One command that fills or edits the names list: a row of the table of commands
// (commandtable.h), which the window's menu and its availability, the benchmark and the
// command line read.
struct NamesCommand {
    // The menu it is in: the commands that fill the list ("Данные"), and those that edit
    // every line ("Редактирование").
    enum class Category { Data, Edit };
    // What must be there for it to run: nothing, listed files, or counted name lines.
    enum class Needs { Nothing, Files, Names };
    // The command over the work lists: it reads the listed files and the name lines and
    // hands the editor the new lines in one change (one undo step), or none where nothing
    // changes. A command that cannot go on throws KolvaneError; the list keeps its text.
    using Function = void (*)(WorkLists &lists, UserDialogs &dialogs,
                              const platform::FileSystem &fileSystem,
                              const CommandOptions &options);

    QLatin1String name; // the window's action, "ADDNUMER"
    Category category;
    Needs needs;
    Function run;
    // How the command line asks for it: its option ("number" for --number); for one of
    // several commands under one option, the value that chooses it ("upper" of
    // --case upper); for an option that takes a value of its own, that value's name
    // ("ШАБЛОН" of --tags PATTERN, QT_TRANSLATE_NOOP in "Commands"), else null.
    QLatin1String option;
    QLatin1String choice;
    const char *valueName;
    // What the option does, for the command line's help (QT_TRANSLATE_NOOP in "Commands").
    const char *help;
};
