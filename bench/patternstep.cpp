/*
 * Runs the pattern command with a fixed pattern and the automatic code page.
 */
#include "bench/patternstep.h"

#include "core/listing/worklists.h"
#include "core/names/filenamerules.h"
#include "core/names/patternnames.h"

void readTagsForBenchmark(WorkLists &lists, UserDialogs &dialogs,
                          const platform::FileSystem &fileSystem)
{
    // The rules follow the lists' current directory, so the folder must be entered first.
    readPatternNames(lists, dialogs, QStringLiteral("{artist} - {title}"),
                     tagFieldsReader(CodePage::Auto, fileSystem),
                     FileNameRules::forDirectory(fileSystem, lists.currentDirectoryPath()));
}
