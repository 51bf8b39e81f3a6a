/*
 * Holds the constant table of the names-list commands and the thin functions that bring commands
 * with differing parameters to the one signature a row can point to. A caller walks the rows or
 * finds one by its action name, then runs it; the call goes through the row's pointer to one of
 * these functions, which takes from the options what its command uses and hands on the work lists.
 * The replacement also checks its expression first and turns a failed result into a KolvaneError.
 * Nothing is kept here between calls: what a command changes, it changes through the work lists.
 */
#include "core/commands/commandtable.h"

#include "core/base/kolvaneerror.h"
#include "core/base/messages.h"
#include "core/listing/worklists.h"
#include "core/names/filenamerules.h"
#include "core/names/namelistcommands.h"
#include "core/names/patternnames.h"
#include "core/names/textfile.h"
#include "core/tags/tagnames.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

using Category = NamesCommand::Category;
using Needs = NamesCommand::Needs;
using FileSystem = platform::FileSystem;

// The code page is the only option used; a pattern in the options has no effect here.
void readMp3Tags(WorkLists &lists, UserDialogs &dialogs, const FileSystem &fileSystem,
                 const CommandOptions &options)
{
    readMp3TagNames(lists, dialogs, options.codePage, fileSystem);
}

void readTags(WorkLists &lists, UserDialogs &dialogs, const FileSystem &fileSystem,
              const CommandOptions &options)
{
    // The name rules are made anew on each run for the directory current at that moment, so they
    // must not be kept across a change of directory.
    readPatternNames(lists, dialogs, options.pattern, tagFieldsReader(options.codePage, fileSystem),
                     FileNameRules::forDirectory(fileSystem, lists.currentDirectoryPath()));
}

// The unnamed parameters must stay although nothing reads them: the row's function pointer accepts
// this exact signature only.
void readFileNamesOf(WorkLists &lists, UserDialogs &, const FileSystem &, const CommandOptions &)
{
    readFileNames(lists);
}

void readFromFile(WorkLists &lists, UserDialogs &dialogs, const FileSystem &fileSystem,
                  const CommandOptions &options)
{
    // The order decides which source wins: a text already read, then a path, then the dialog. The
    // test is whether the optional holds a value, not whether the text has characters, so an empty
    // names text that was read still replaces the list and opens no dialog.
    if (options.namesText)
        lists.setNamesText(*options.namesText);
    else if (!options.namesFile.isEmpty())
        readNamesFromPath(lists, options.namesFile, fileSystem);
    else
        readNamesFromFile(lists, dialogs, fileSystem);
}

void addNumbersTo(WorkLists &lists, UserDialogs &, const FileSystem &, const CommandOptions &)
{
    addNumbers(lists);
}

void addExtensionsTo(WorkLists &lists, UserDialogs &, const FileSystem &, const CommandOptions &)
{
    addExtensions(lists);
}

// An expression that runs away, or a line that would grow past the names file's limit,
// changes nothing and says so.
void replaceIn(WorkLists &lists, UserDialogs &, const FileSystem &fileSystem,
               const CommandOptions &options)
{
    // This engine serves the checks only; replaceNames() gets the options themselves. Validity is
    // tested before canReplace(), so that a bad expression is reported and not passed over by the
    // silent return.
    const ReplaceEngine engine(options.replace);
    if (engine.isInvalid())
        throw KolvaneError(Messages::invalidExpression(engine.errorOffset(), engine.errorString()));
    // Nothing to replace is no error: the command ends quietly and the list is not touched.
    if (!engine.canReplace())
        return;
    const ReplacedLines result = replaceNames(lists, fileSystem, options.replace, options.lines);
    // A negative index means that no line failed. Otherwise one is added for the message, so index
    // 4 is reported as 5. This test comes first, so a runaway expression is the one reported
    // should both indexes be set.
    if (result.ranAwayAt >= 0)
        throw KolvaneError(Messages::expressionRanAway(result.ranAwayAt + 1));
    if (result.tooLongAt >= 0)
        throw KolvaneError(
            Messages::replacementTooLong(result.tooLongAt + 1, namesFileMaxLineLength));
}

// The letter case is a template argument because a row holds a plain function pointer, which can
// carry no value of its own; each case thus becomes a separate function with the common signature.
template <LetterCase to>
void letterCaseOf(WorkLists &lists, UserDialogs &, const FileSystem &fileSystem,
                  const CommandOptions &)
{
    changeLetterCase(lists, fileSystem, to);
}

void transliterate(WorkLists &lists, UserDialogs &, const FileSystem &fileSystem,
                   const CommandOptions &)
{
    transliterateNames(lists, fileSystem);
}

void stripNumbers(WorkLists &lists, UserDialogs &, const FileSystem &fileSystem,
                  const CommandOptions &)
{
    stripTrackNumbers(lists, fileSystem);
}

void swapParts(WorkLists &lists, UserDialogs &, const FileSystem &fileSystem,
               const CommandOptions &)
{
    swapNameParts(lists, fileSystem);
}

// Fills the choice column of rows whose option belongs to one command. The four rows under "case"
// share their option and differ by this column, so a row that joins an existing option needs a
// choice of its own.
constexpr QLatin1String none;

// The window's menus hold these in the same order; the command line's help lists them so.
const NamesCommand table[] = {
    {QLatin1String("READMP3TAG"), Category::Data, Needs::Files, readMp3Tags, QLatin1String("id3v1"),
     none, nullptr,
     QT_TRANSLATE_NOOP("Commands", "имена из тэгов ID3v1: «исполнитель - название»")},
    {QLatin1String("READTAGS"), Category::Data, Needs::Files, readTags, QLatin1String("tags"), none,
     QT_TRANSLATE_NOOP("Commands", "ШАБЛОН"),
     QT_TRANSLATE_NOOP("Commands",
                       "имена по шаблону тэгов (ID3v2, APE, ID3v1, тэги формата), например "
                       "\"{track} - {artist} - {title}\"; поля: {artist} {title} {album} "
                       "{track} {disc} {year} {genre} {filename} {folder}")},
    {QLatin1String("READFILENAME"), Category::Data, Needs::Files, readFileNamesOf,
     QLatin1String("file-names"), none, nullptr,
     QT_TRANSLATE_NOOP("Commands", "имена — нынешние имена файлов")},
    {QLatin1String("READFROMFILE"), Category::Data, Needs::Nothing, readFromFile,
     QLatin1String("names-file"), none, QT_TRANSLATE_NOOP("Commands", "ФАЙЛ"),
     QT_TRANSLATE_NOOP("Commands",
                       "имена из текстового файла, по одному в строке (\"-\": из стандартного "
                       "ввода)")},
    {QLatin1String("ADDNUMER"), Category::Edit, Needs::Names, addNumbersTo, QLatin1String("number"),
     none, nullptr,
     QT_TRANSLATE_NOOP("Commands", "номер строки и \" - \" перед каждым именем (01 - …)")},
    {QLatin1String("ADDEXTENSIONS"), Category::Edit, Needs::Names, addExtensionsTo,
     QLatin1String("extension"), none, nullptr,
     QT_TRANSLATE_NOOP("Commands",
                       "расширение после каждого имени: .mp3, с --audio — расширение его файла")},
    {QLatin1String("REPLACENAMES"), Category::Edit, Needs::Names, replaceIn, QLatin1String("find"),
     none, QT_TRANSLATE_NOOP("Commands", "ТЕКСТ"),
     QT_TRANSLATE_NOOP("Commands",
                       "найти ТЕКСТ в каждом имени и заменить тем, что дано в --replace-with "
                       "после него")},
    {QLatin1String("CASEUPPER"), Category::Edit, Needs::Names, letterCaseOf<LetterCase::Upper>,
     QLatin1String("case"), QLatin1String("upper"), nullptr,
     QT_TRANSLATE_NOOP("Commands", "ВСЕ ПРОПИСНЫЕ")},
    {QLatin1String("CASELOWER"), Category::Edit, Needs::Names, letterCaseOf<LetterCase::Lower>,
     QLatin1String("case"), QLatin1String("lower"), nullptr,
     QT_TRANSLATE_NOOP("Commands", "все строчные")},
    {QLatin1String("CASESENTENCE"), Category::Edit, Needs::Names,
     letterCaseOf<LetterCase::Sentence>, QLatin1String("case"), QLatin1String("sentence"), nullptr,
     QT_TRANSLATE_NOOP("Commands", "Как в предложении")},
    {QLatin1String("CASETITLE"), Category::Edit, Needs::Names, letterCaseOf<LetterCase::Title>,
     QLatin1String("case"), QLatin1String("title"), nullptr,
     QT_TRANSLATE_NOOP("Commands", "Каждое Слово С Заглавной")},
    {QLatin1String("TRANSLITNAMES"), Category::Edit, Needs::Names, transliterate,
     QLatin1String("translit"), none, nullptr,
     QT_TRANSLATE_NOOP("Commands", "транслитерация: кириллица → латиница")},
    {QLatin1String("STRIPNUMBERS"), Category::Edit, Needs::Names, stripNumbers,
     QLatin1String("strip-numbers"), none, nullptr,
     QT_TRANSLATE_NOOP("Commands", "убрать номер в начале имени (01 - , 01. , 1) …)")},
    {QLatin1String("SWAPPARTS"), Category::Edit, Needs::Names, swapParts,
     QLatin1String("swap-parts"), none, nullptr,
     QT_TRANSLATE_NOOP("Commands", "поменять местами части «А - Б» у первого \" - \"")},
};

} // namespace

// The table has static storage, so the span, and pointers to its rows, stay valid for as long as
// the program runs.
std::span<const NamesCommand> namesCommands()
{
    return table;
}

// Compares exactly, letter case included: "ADDNUMER" finds its row, "addnumer" gives null. The
// search stops at the first match, so a second row with the same name would never be found here.
const NamesCommand *findNamesCommand(QAnyStringView name)
{
    const auto found =
        std::find_if(std::begin(table), std::end(table), [name](const NamesCommand &row) {
            return QAnyStringView::equal(row.name, name);
        });
    // The search runs over a plain array, so its iterator is already a pointer to the row.
    return found == std::end(table) ? nullptr : found;
}

// Does not look at what the command needs; isAvailable() answers that from the counts. A
// KolvaneError thrown by the command passes through to the caller.
void runNamesCommand(const NamesCommand &command, WorkLists &lists, UserDialogs &dialogs,
                     const platform::FileSystem &fileSystem, const CommandOptions &options)
{
    command.run(lists, dialogs, fileSystem, options);
}
