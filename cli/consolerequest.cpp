/*
 * Turns the program's arguments, taken as bytes, into a ConsoleRequest or a reason for refusing
 * them. The word right after the program's name picks the command; then a loop sorts the rest into
 * positional arguments and options, looking an option up first among the rows here and then in the
 * table of names' commands, where it becomes a step. What depends on the whole line, such as a
 * --find left without its replacement, is settled at the end. The first refusal stops the parsing
 * and is the one kept, unless the help or the version had been asked for before it.
 */
#include "cli/consolerequest.h"

#include "cli/consoletexts.h"
#include "core/base/messages.h"
#include "core/commands/commandtable.h"
#include "core/listing/folderpath.h"
#include "core/names/namepattern.h"

#include <QStringList>

#include <cstdlib>
#include <optional>
#include <unistd.h>

namespace {

using Command = ConsoleRequest::Command;

// The options that are no step of the names, and the commands each is for.
enum class Option {
    ReplaceWith,
    Regex,
    IgnoreCase,
    Audio,
    Subfolders,
    CodePageOption,
    Yes,
    DryRun,
    Json,
    Keep,
    Help,
    Version
};
// letter is 0 where there is no short form. An empty commands list means the option goes with any
// command and also with none, as --help and --version do.
struct OptionRow {
    Option option;
    const char *name;
    char letter;
    bool takesValue;
    QList<Command> commands;
};
const QList<OptionRow> &optionRows()
{
    // Built once and returned by reference, so begin() and end() taken from two separate calls
    // belong to the same list.
    static const QList<OptionRow> rows{
        {Option::ReplaceWith, "replace-with", 0, true, {Command::Rename}},
        {Option::Regex, "regex", 0, false, {Command::Rename}},
        {Option::IgnoreCase, "ignore-case", 0, false, {Command::Rename}},
        {Option::Audio, "audio", 0, false, {Command::Rename}},
        {Option::Subfolders, "subfolders", 'r', false, {Command::Rename}},
        {Option::CodePageOption, "code-page", 0, true, {Command::Rename}},
        {Option::Yes, "yes", 'y', false, {Command::Rename, Command::Undo, Command::Recover}},
        {Option::DryRun, "dry-run", 'n', false, {Command::Rename, Command::Undo}},
        {Option::Json, "json", 0, false, {Command::Rename, Command::History}},
        {Option::Keep, "keep", 0, false, {Command::Recover}},
        {Option::Help, "help", 'h', false, {}},
        {Option::Version, "version", 'v', false, {}},
    };
    return rows;
}

// The help and the version are asked for by options and have no word here, so commandName gives an
// empty text for them.
const struct {
    const char *name;
    Command command;
} commandNames[] = {{"rename", Command::Rename},
                    {"history", Command::History},
                    {"undo", Command::Undo},
                    {"recover", Command::Recover}};

QString commandName(Command command)
{
    for (const auto &row : commandNames) {
        if (row.command == command)
            return QLatin1String(row.name);
    }
    return {};
}

// The code pages by the names the settings keep them under ("auto", "windows-1251", ...).
QStringList codePageNames()
{
    QStringList names;
    for (const CodePage page : allCodePages)
        names.append(codePageName(page));
    return names;
}

// The working directory by its bytes: one whose name is not UTF-8 has no exact text.
QByteArray workingDirectory()
{
    // Given null and 0, getcwd allocates a buffer of the size it needs (an extension to POSIX),
    // which is ours to free once its bytes are copied.
    char *path = ::getcwd(nullptr, 0);
    QByteArray directory(path ? path : "");
    std::free(path);
    return directory;
}

QByteArray absolutePath(const QByteArray &path)
{
    return cleanFolderPath(path.startsWith('/') ? path : workingDirectory() + '/' + path);
}

std::optional<QString> patternProblem(const QString &pattern)
{
    const std::optional<NamePattern::Problem> problem = NamePattern(pattern).problem();
    if (!problem)
        return std::nullopt;
    using Kind = NamePattern::Problem::Kind;
    // The user is told positions one higher than they are held, so 0 is shown as 1. A kind without
    // a case here would end up as "no problem".
    switch (problem->kind) {
    case Kind::UnknownField:
        return ConsoleTexts::unknownPatternField(problem->text);
    case Kind::UnclosedBrace:
        return Messages::unclosedPatternBrace(problem->position + 1);
    case Kind::StrayClosingBrace:
        return Messages::strayPatternBrace(problem->position + 1);
    }
    return std::nullopt;
}

// Parses one command line, once: the members gather state along the way and are not reset. It
// holds only a reference to the arguments, which must outlive it.
class Parser {
public:
    explicit Parser(const QList<QByteArray> &arguments) : m_arguments(arguments) {}
    ConsoleRequest parse();

private:
    bool refuse(const QString &reason)
    {
        if (m_request.error.isEmpty())
            m_request.error = reason;
        return false;
    }
    // The value of the option at m_next: after "=", or the next argument.
    std::optional<QByteArray> valueOf(const QString &spelled,
                                      const std::optional<QByteArray> &inline_)
    {
        // A value after "=" may be empty: "--replace-with=" gives an empty replacement, not a
        // missing one.
        if (inline_)
            return inline_;
        if (m_next + 1 >= m_arguments.size()) {
            refuse(ConsoleTexts::optionNeedsValue(spelled));
            return std::nullopt;
        }
        // Moving m_next here keeps the loop in parse from reading the value as an argument of its
        // own. The value is taken whatever it looks like: "--find --regex" looks for the text
        // "--regex".
        return m_arguments.at(++m_next);
    }
    bool takeOption(const QString &spelled, const QString &name, std::optional<QByteArray> value);
    bool takeStep(const QString &spelled, const QString &name, std::optional<QByteArray> value);
    bool finish(const QList<QByteArray> &positional);

    const QList<QByteArray> &m_arguments;
    qsizetype m_next = 0;
    ConsoleRequest m_request;
    // Noted during the loop and applied in finish, since they may stand before or after the --find
    // they affect.
    bool m_regex = false;
    bool m_ignoreCase = false;
    bool m_helpAsked = false;
    bool m_versionAsked = false;
    bool m_commandGiven = false;
    // The --find still waiting for its --replace-with: its step's index.
    qsizetype m_pendingFind = -1;
};

// False has two meanings here: with m_request.error empty the option is no step at all, with a
// reason in it the step is refused. takeOption tells them apart by that.
bool Parser::takeStep(const QString &spelled, const QString &name, std::optional<QByteArray> value)
{
    std::optional<const NamesCommand *> row;
    bool choiceOption = false;
    for (const NamesCommand &command : namesCommands()) {
        if (command.option != name)
            continue;
        if (command.choice.isEmpty()) {
            row = &command;
            break;
        }
        choiceOption = true;
    }
    // Comes before the checks of the command, so that a misspelt option is reported as unknown
    // rather than as lacking a command.
    if (!row && !choiceOption)
        return false; // not a step
    if (!m_commandGiven)
        return refuse(ConsoleTexts::noCommand());
    if (m_request.command != Command::Rename)
        return refuse(ConsoleTexts::optionNotFor(spelled, commandName(m_request.command)));
    // Only steps are barred between --find and its --replace-with; "--find a --regex
    // --replace-with b" is accepted, as --regex does not come through here.
    if (m_pendingFind >= 0)
        return refuse(
            ConsoleTexts::findWithoutReplacement(m_request.steps.at(m_pendingFind).replace.find));
    ConsoleStep step;
    if (choiceOption) {
        // One of several commands under one option: --case upper.
        const std::optional<QByteArray> chosen = valueOf(spelled, value);
        if (!chosen)
            return false;
        QStringList choices;
        // Goes through all the rows even after a match, as the names are gathered for the refusal.
        // The match is exact, so "Upper" is not "upper".
        for (const NamesCommand &command : namesCommands()) {
            if (command.option != name)
                continue;
            choices.append(command.choice);
            if (command.choice == QString::fromUtf8(*chosen))
                step.command = &command;
        }
        if (!step.command)
            return refuse(ConsoleTexts::noSuchValue(spelled, QString::fromUtf8(*chosen),
                                                    choices.join(QStringLiteral(", "))));
        m_request.steps.append(step);
        return true;
    }
    step.command = *row;
    if (!step.command->valueName) {
        if (value)
            return refuse(ConsoleTexts::optionTakesNoValue(spelled));
        m_request.steps.append(step);
        return true;
    }
    const std::optional<QByteArray> given = valueOf(spelled, value);
    if (!given)
        return false;
    const QLatin1String command = step.command->name;
    if (command == QLatin1String("READTAGS")) {
        step.pattern = QString::fromUtf8(*given);
        if (const std::optional<QString> problem = patternProblem(step.pattern))
            return refuse(ConsoleTexts::badPattern(step.pattern, *problem));
    } else if (command == QLatin1String("READFROMFILE")) {
        // The steps asked here do not yet include this one, so the first "-" passes and a second
        // is refused: the input can be read only once.
        if (*given == "-" && m_request.readsStandardInput())
            return refuse(ConsoleTexts::standardInputTwice());
        step.namesFile = *given;
    } else if (command == QLatin1String("REPLACENAMES")) {
        step.replace.find = QString::fromUtf8(*given);
        if (step.replace.find.isEmpty())
            return refuse(ConsoleTexts::emptyFind());
        // The size before the append is the index the step is about to get: after two earlier
        // steps, 2.
        m_pendingFind = m_request.steps.size();
    }
    m_request.steps.append(step);
    return true;
}

bool Parser::takeOption(const QString &spelled, const QString &name,
                        std::optional<QByteArray> value)
{
    const auto row =
        std::find_if(optionRows().begin(), optionRows().end(),
                     [&](const OptionRow &r) { return name == QLatin1String(r.name); });
    if (row == optionRows().end()) {
        if (takeStep(spelled, name, value))
            return true;
        return m_request.error.isEmpty() ? refuse(ConsoleTexts::unknownOption(spelled)) : false;
    }
    if (!m_commandGiven && !row->commands.isEmpty())
        return refuse(ConsoleTexts::noCommand());
    if (!row->commands.isEmpty() && !row->commands.contains(m_request.command))
        return refuse(ConsoleTexts::optionNotFor(spelled, commandName(m_request.command)));
    if (!row->takesValue && value)
        return refuse(ConsoleTexts::optionTakesNoValue(spelled));
    std::optional<QByteArray> given;
    if (row->takesValue && !(given = valueOf(spelled, value)))
        return false;
    switch (row->option) {
    case Option::ReplaceWith:
        // A --find takes one replacement: in "--find a --replace-with b --replace-with c" the
        // second finds m_pendingFind back at -1 and is refused.
        if (m_pendingFind < 0)
            return refuse(ConsoleTexts::replacementWithoutFind());
        m_request.steps[m_pendingFind].replace.replacement = QString::fromUtf8(*given);
        m_pendingFind = -1;
        break;
    case Option::Regex:
        m_regex = true;
        break;
    case Option::IgnoreCase:
        m_ignoreCase = true;
        break;
    case Option::Audio:
        m_request.kinds = FileKinds::Audio;
        break;
    case Option::Subfolders:
        m_request.subfolders = true;
        break;
    case Option::CodePageOption: {
        // Lower-cased for the comparison, so "KOI8-R" is accepted as "koi8-r"; the refusal quotes
        // the value as it was typed.
        const QString page = QString::fromUtf8(*given).toLower();
        if (!codePageNames().contains(page))
            return refuse(ConsoleTexts::noSuchValue(spelled, QString::fromUtf8(*given),
                                                    codePageNames().join(QStringLiteral(", "))));
        m_request.codePage = codePageFromName(page);
        break;
    }
    case Option::Yes:
        m_request.yes = true;
        break;
    case Option::DryRun:
        m_request.dryRun = true;
        break;
    case Option::Json:
        m_request.json = true;
        break;
    case Option::Keep:
        m_request.keep = true;
        break;
    case Option::Help:
        m_helpAsked = true;
        break;
    case Option::Version:
        m_versionAsked = true;
        break;
    }
    return true;
}

ConsoleRequest Parser::parse()
{
    QList<QByteArray> positional;
    qsizetype first = 1;
    // Only here can the command stand. Where the line starts with an option instead, no option but
    // --help and --version gets through, as the others are tied to commands.
    if (m_arguments.size() > 1 && !m_arguments.at(1).startsWith('-')) {
        const QByteArray &word = m_arguments.at(1);
        const auto found = std::find_if(std::begin(commandNames), std::end(commandNames),
                                        [&](const auto &row) { return word == row.name; });
        if (found == std::end(commandNames)) {
            refuse(ConsoleTexts::unknownCommand(QString::fromUtf8(word)));
            return m_request;
        }
        m_request.command = found->command;
        m_commandGiven = true;
        first = 2;
    }
    bool onlyPositional = false;
    for (m_next = first; m_next < m_arguments.size(); ++m_next) {
        const QByteArray &argument = m_arguments.at(m_next);
        // A lone "-" counts as positional, and so does all that follows "--", which lets a folder
        // named "-live" be given as "-- -live".
        if (onlyPositional || argument == "-" || !argument.startsWith('-')) {
            positional.append(argument);
            continue;
        }
        if (argument == "--") {
            onlyPositional = true;
            continue;
        }
        const QString spelled = QString::fromUtf8(argument);
        if (argument.startsWith("--")) {
            const qsizetype equals = argument.indexOf('=');
            // In "--find=a=b" the first "=" is at 6: the name is mid(2, 4), "find", and the value
            // "a=b" keeps the second sign. Without a "=" the length -1 takes the rest.
            const QString name = QString::fromUtf8(argument.mid(2, equals < 0 ? -1 : equals - 2));
            std::optional<QByteArray> value;
            if (equals >= 0)
                value = argument.mid(equals + 1);
            if (!takeOption(equals < 0 ? spelled : QString::fromUtf8(argument.first(equals)), name,
                            value))
                break;
            continue;
        }
        // A short option: -y, -n, -h, -v.
        const auto row =
            std::find_if(optionRows().begin(), optionRows().end(), [&](const OptionRow &r) {
                // Exactly two bytes, so letters cannot be joined: "-yn" is unknown. The test of
                // r.letter keeps rows without a short form from matching a zero byte.
                return argument.size() == 2 && r.letter && argument.at(1) == r.letter;
            });
        if (row == optionRows().end()) {
            refuse(ConsoleTexts::unknownOption(spelled));
            break;
        }
        if (!takeOption(spelled, QLatin1String(row->name), std::nullopt))
            break;
    }
    // The help and the version answer whatever else is on the line.
    if (m_helpAsked || m_versionAsked) {
        // The help wins over the version. The error is cleared because the loop may have stopped
        // at a bad option after the flag was set, as in "--help --nonsense".
        m_request.command = m_helpAsked ? Command::Help : Command::Version;
        m_request.error.clear();
        return m_request;
    }
    if (m_request.error.isEmpty())
        finish(positional);
    return m_request;
}

// Called only when nothing has been refused so far. Checks what no single option can tell and
// fills in the folder or the batch; parse leaves the result unused, as the reason is in
// m_request.error.
bool Parser::finish(const QList<QByteArray> &positional)
{
    if (!m_commandGiven)
        return refuse(ConsoleTexts::noCommand());
    if (m_pendingFind >= 0)
        return refuse(
            ConsoleTexts::findWithoutReplacement(m_request.steps.at(m_pendingFind).replace.find));
    if (m_request.yes && m_request.dryRun)
        return refuse(ConsoleTexts::yesAndDryRun());
    // recover takes both options, so the lists in optionRows cannot keep them apart.
    if (m_request.yes && m_request.keep)
        return refuse(ConsoleTexts::yesAndKeep());
    switch (m_request.command) {
    case Command::Rename:
        if (positional.isEmpty())
            return refuse(ConsoleTexts::noFolder());
        if (positional.size() > 1)
            return refuse(ConsoleTexts::extraArgument(QString::fromUtf8(positional.at(1))));
        if (m_request.steps.isEmpty())
            return refuse(ConsoleTexts::noSteps());
        m_request.folder = absolutePath(positional.first());
        break;
    case Command::Undo:
        if (positional.size() > 1)
            return refuse(ConsoleTexts::extraArgument(QString::fromUtf8(positional.at(1))));
        // value(0) is empty when no argument is given, which stands for the last batch.
        m_request.batch = positional.value(0);
        break;
    case Command::History:
    case Command::Recover:
        if (!positional.isEmpty())
            return refuse(ConsoleTexts::extraArgument(QString::fromUtf8(positional.first())));
        break;
    case Command::Help:
    case Command::Version:
        break;
    }
    // --regex and --ignore-case hold for every --find.
    for (ConsoleStep &step : m_request.steps) {
        if (!step.command || step.command->name != QLatin1String("REPLACENAMES"))
            continue;
        step.replace.regExp = m_regex;
        step.replace.caseSensitive = !m_ignoreCase;
        // Built only to see whether the expression is valid, and after the flags are set, as they
        // decide how the text is read.
        const ReplaceEngine engine(step.replace);
        if (engine.isInvalid())
            return refuse(ConsoleTexts::badExpression(
                step.replace.find,
                Messages::invalidExpression(engine.errorOffset(), engine.errorString())));
    }
    return true;
}

} // namespace

bool ConsoleRequest::readsStandardInput() const
{
    return std::any_of(steps.begin(), steps.end(),
                       [](const ConsoleStep &step) { return step.namesFile == "-"; });
}

ConsoleRequest parseConsoleArguments(const QList<QByteArray> &arguments)
{
    return Parser(arguments).parse();
}
