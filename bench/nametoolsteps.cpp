/*
 * Pairs each names tool with a function that works out the line it must produce. The expected
 * edit, the direct replace command and the options for the command table all take their expression
 * from benchmarkReplace, so that a change to it reaches all three and the compared texts still
 * agree.
 */
#include "bench/nametoolsteps.h"

#include "core/names/lettercase.h"
#include "core/names/nametools.h"
#include "core/names/replaceengine.h"
#include "core/names/transliteration.h"

namespace {

// "01 - Artist - Title.mp3" gives "01. Artist - Title.mp3".
ReplaceOptions benchmarkReplace()
{
    return {QStringLiteral("^(\\d+) - "), QStringLiteral("\\1. "), false, true};
}

} // namespace

QList<NameToolStep> nameToolSteps()
{
    // Built once for all lines and copied into the lambda, which outlives this function.
    const ReplaceEngine engine(benchmarkReplace());
    auto letterCase = [](LetterCase to) {
        // The case is captured by value, as the returned function runs after letterCase has ended.
        return [to](const QString &line) { return withLetterCase(line, to); };
    };
    return {
        {QStringLiteral("REPLACENAMES"),
         [engine](const QString &line) {
             QString replaced = line;
             engine.replace(replaced);
             return replaced;
         }},
        {QStringLiteral("CASEUPPER"), letterCase(LetterCase::Upper)},
        {QStringLiteral("CASELOWER"), letterCase(LetterCase::Lower)},
        {QStringLiteral("CASESENTENCE"), letterCase(LetterCase::Sentence)},
        {QStringLiteral("CASETITLE"), letterCase(LetterCase::Title)},
        {QStringLiteral("TRANSLITNAMES"), transliterated},
        {QStringLiteral("STRIPNUMBERS"), withoutTrackNumber},
        {QStringLiteral("SWAPPARTS"), withPartsSwapped},
    };
}

void replaceForBenchmark(WorkLists &lists, const platform::FileSystem &fileSystem)
{
    replaceNames(lists, fileSystem, benchmarkReplace(), LineRange::all());
}

CommandOptions benchmarkOptions(const QString &namesFile)
{
    CommandOptions options;
    options.pattern = QStringLiteral("{artist} - {title}");
    options.replace = benchmarkReplace();
    options.namesFile = namesFile;
    return options;
}
