/*
 * Gives the program's texts as functions that, programName aside, look the translation up on every
 * call, so a text follows the translator installed at that time and none is fixed before the
 * application has loaded one. Whole messages and fragments lie side by side: said puts the
 * program's name before a text and a line break after it, while the other functions return their
 * text without a line break. Option and command names stand in the texts as they are typed, so
 * renaming one means changing the strings here and their translations.
 */
#pragma once

#include <QCoreApplication>
#include <QString>

// The command line's own texts, in the context "Console"; those it shares with the window
// come from core/base/messages.h.
namespace ConsoleTexts {

inline QString programName()
{
    return QStringLiteral("kolvane-cli");
}
// A message of the program on standard error: "kolvane-cli: …".
inline QString said(const QString &text)
{
    // The break is added here, so text has to come without one: "x" gives "kolvane-cli: x" and a
    // new line.
    return programName() + QStringLiteral(": ") + text + QLatin1Char('\n');
}

// Why a command line is refused.
inline QString moreHelp()
{
    return QCoreApplication::translate("Console", "Подробнее: kolvane-cli --help");
}
inline QString noCommand()
{
    // The list is written out by hand and has to follow commandNames in consolerequest.cpp.
    return QCoreApplication::translate("Console",
                                       "не дана команда (rename, history, undo, recover)");
}
inline QString unknownCommand(const QString &command)
{
    return QCoreApplication::translate("Console", "неизвестная команда «%1»").arg(command);
}
inline QString unknownOption(const QString &option)
{
    return QCoreApplication::translate("Console", "неизвестный параметр «%1»").arg(option);
}
inline QString optionNotFor(const QString &option, const QString &command)
{
    // Both values go into one arg call, which fills %1 and %2 in one pass, so a "%2" typed by the
    // user inside an option stays as it is. Two chained calls would replace it.
    return QCoreApplication::translate("Console", "параметр «%1» не для команды %2")
        .arg(option, command);
}
inline QString optionNeedsValue(const QString &option)
{
    return QCoreApplication::translate("Console", "параметру «%1» нужно значение").arg(option);
}
inline QString optionTakesNoValue(const QString &option)
{
    return QCoreApplication::translate("Console", "параметр «%1» не берёт значения").arg(option);
}
inline QString noSuchValue(const QString &option, const QString &value, const QString &choices)
{
    // For "--code-page" and "utf-8" this reads "--code-page: нет значения «utf-8»; есть: auto, …".
    // choices comes already joined; the parser does it with ", ".
    return QCoreApplication::translate("Console", "%1: нет значения «%2»; есть: %3")
        .arg(option, value, choices);
}
inline QString noFolder()
{
    return QCoreApplication::translate("Console", "не дана папка");
}
inline QString extraArgument(const QString &argument)
{
    return QCoreApplication::translate("Console", "лишний аргумент «%1»").arg(argument);
}
inline QString noSteps()
{
    return QCoreApplication::translate(
        "Console", "не дано ни одного шага имён: --tags, --id3v1, --file-names или --names-file");
}
inline QString findWithoutReplacement(const QString &find)
{
    // Said both when another step comes before the replacement and when the line ends without it.
    return QCoreApplication::translate("Console", "за --find «%1» нет --replace-with").arg(find);
}
inline QString replacementWithoutFind()
{
    return QCoreApplication::translate("Console", "перед --replace-with нет --find");
}
inline QString emptyFind()
{
    return QCoreApplication::translate("Console", "--find: искать пустой текст нельзя");
}
inline QString standardInputTwice()
{
    return QCoreApplication::translate("Console", "--names-file -: стандартный ввод читается "
                                                  "только один раз");
}
inline QString yesAndDryRun()
{
    return QCoreApplication::translate("Console", "--yes и --dry-run вместе не бывают");
}
inline QString yesAndKeep()
{
    return QCoreApplication::translate("Console", "--yes и --keep вместе не бывают");
}
inline QString badPattern(const QString &pattern, const QString &problem)
{
    return QCoreApplication::translate("Console", "--tags «%1»: %2").arg(pattern, problem);
}
inline QString unknownPatternField(const QString &field)
{
    // The fields are listed by hand, braces included; arg touches only %1, so the braces come out
    // as written.
    return QCoreApplication::translate("Console",
                                       "неизвестное поле «%1»; поля: {artist} {title} {album} "
                                       "{track} {disc} {year} {genre} {filename} {folder}")
        .arg(field);
}
inline QString badExpression(const QString &find, const QString &problem)
{
    return QCoreApplication::translate("Console", "--find «%1»: %2").arg(find, problem);
}
// Of a list with the subfolders: in how many folders files get a new name.
inline QString foldersWithNewNames(qsizetype folders)
{
    return QCoreApplication::translate("Console", "Папок, где файлы получат новое имя: %1.")
        .arg(folders);
}

// The plan.
inline QString folderLine(const QString &folder)
{
    // Looked up in the context "Rename", not in "Console" like the rest, so its translation has to
    // be there.
    return QCoreApplication::translate("Rename", "Папка: %1").arg(folder);
}
inline QString planCounts(qsizetype renamed, qsizetype files, qsizetype unchanged,
                          qsizetype refused)
{
    // The numbers follow the parameters' order: 3, 10, 6, 1 gives 3 of 10 renamed, 6 unchanged, 1
    // refused. All four have one type, so swapped arguments would compile unnoticed.
    return QCoreApplication::translate(
               "Console", "Новое имя получат файлов: %1 из %2; без изменений: %3; отказано: %4.")
        .arg(renamed)
        .arg(files)
        .arg(unchanged)
        .arg(refused);
}
inline QString noFiles()
{
    return QCoreApplication::translate("Console", "Нечего переименовывать: в папке нет файлов.");
}
inline QString nothingChanges()
{
    return QCoreApplication::translate(
        "Console", "Нечего переименовывать: все новые имена совпадают с нынешними.");
}
inline QString question()
{
    // The space at the end keeps the answer apart from the question on the same line; a
    // translation has to keep it.
    return QCoreApplication::translate("Console", "Переименовать? [y/N] ");
}
inline QString dryRun()
{
    return QCoreApplication::translate("Console", "Пробный прогон: ничего не переименовано.");
}
inline QString notConfirmed()
{
    return QCoreApplication::translate("Console", "Ничего не переименовано.");
}
inline QString noTerminal()
{
    // Tells the reason along with the outcome, unlike notConfirmed, since the way out is an option
    // and not another answer.
    return QCoreApplication::translate(
        "Console", "Ничего не переименовано: спросить некого, стандартный ввод — не терминал. "
                   "Чтобы переименовать без вопроса, дайте --yes.");
}
inline QString jsonNotConfirmed()
{
    return QCoreApplication::translate(
        "Console", "Ничего не переименовано: с --json вопрос не задаётся, нужен --yes.");
}
inline QString renamedOf(qsizetype done, qsizetype needed)
{
    return QCoreApplication::translate("Console", "Переименовано файлов: %1 из %2.")
        .arg(done)
        .arg(needed);
}
inline QString failedPairs(qsizetype failed)
{
    return QCoreApplication::translate("Console", "Не переименованы: %1").arg(failed);
}
inline QString interrupted(const QString &signal, qsizetype done, qsizetype needed)
{
    // signal goes in first and the numbers after it, so it must not contain a "%" followed by a
    // digit, or a number could land there.
    return QCoreApplication::translate(
               "Console", "Прервано (%1): переименовано файлов %2 из %3, журнал закрыт.")
        .arg(signal)
        .arg(done)
        .arg(needed);
}
inline QString undoWith(const QString &command)
{
    return QCoreApplication::translate("Console", "Отменить: %1").arg(command);
}

// Long work on standard error.
inline QString readingTags()
{
    // The name alone, with no colon or count: ConsoleProgress::report adds ": done / total" to its
    // activity.
    return QCoreApplication::translate("Console", "Чтение тэгов");
}
inline QString renaming()
{
    return QCoreApplication::translate("Console", "Переименование");
}

// The questions of undo and recovery.
inline QString yesOrNo()
{
    return QCoreApplication::translate("Console", "[y/N] ");
}
inline QString retryQuestion()
{
    return QCoreApplication::translate("Console", "Повторить? [y/N] ");
}
inline QString notAnswered()
{
    return QCoreApplication::translate(
        "Console", "Не сделано: спросить некого, стандартный ввод — не терминал; дайте --yes.");
}
inline QString recoverNeedsAnswer()
{
    // Names two options because recovery has two outcomes: --yes takes the renames back, --keep
    // leaves the files as they are. The parser refuses both together.
    return QCoreApplication::translate(
        "Console", "Стандартный ввод — не терминал: дайте --yes, чтобы вернуть файлам прерванных "
                   "переименований прежние имена, или --keep, чтобы оставить их как есть.");
}

inline QString nothingToUndo()
{
    return QCoreApplication::translate("Console", "Отменять нечего.");
}
inline QString nothingToRecover()
{
    return QCoreApplication::translate("Console", "Прерванных переименований нет.");
}

// The history.
inline QString historyEmpty()
{
    return QCoreApplication::translate("Console", "В журнале нет переименований.");
}
inline QString stateRunning()
{
    // The six states are short labels in lower case without a full stop, fit to stand inside a
    // line.
    return QCoreApplication::translate("Console", "идёт");
}
inline QString stateInterrupted()
{
    return QCoreApplication::translate("Console", "прервано");
}
inline QString stateFinished()
{
    return QCoreApplication::translate("Console", "завершено");
}
inline QString stateUndoing()
{
    return QCoreApplication::translate("Console", "отменяется");
}
inline QString stateUndoInterrupted()
{
    return QCoreApplication::translate("Console", "отмена прервана");
}
inline QString stateUndone()
{
    return QCoreApplication::translate("Console", "отменено");
}
inline QString doneOf(qsizetype done, qsizetype needed)
{
    // %1 and %2 without an L write the digits ungrouped whatever the locale: 4000 and 10000 give
    // "4000 из 10000".
    return QCoreApplication::translate("Console", "%1 из %2").arg(done).arg(needed);
}
inline QString noSuchBatch(const QString &batch)
{
    return QCoreApplication::translate("Console", "в журнале нет переименования «%1»").arg(batch);
}
inline QString batchAmbiguous(const QString &batch)
{
    // Said where the start of an id fits more than one batch: with a1b2 and a1c3, "a1" is not
    // enough and "a1b" is.
    return QCoreApplication::translate("Console",
                                       "«%1» — начало нескольких переименований; дайте больше")
        .arg(batch);
}

} // namespace ConsoleTexts
