/*
 * Puts the whole help together as one string on each call, so the texts come out in the language
 * whose translator is installed at that moment. The rows of the names' steps are made from the
 * command table, while the rows of the other options and the usage lines are written out here by
 * hand. The longest option among all the rows sets one column width, and the sections are then
 * laid out with it, one after another. An option added to the parser's own table in
 * consolerequest.cpp shows up in the help only once it has a row here too.
 */
#include "cli/consolehelp.h"

#include "core/commands/commandtable.h"

#include <QCoreApplication>
#include <QList>
#include <QStringList>

#include <algorithm>

namespace {

struct HelpRow {
    QString option;
    QString text;
};

// The rows of the names' steps: one per option of the table, the commands under one option
// as its values, the replacement's own options after --find.
QList<HelpRow> stepRows()
{
    QList<HelpRow> rows;
    for (const NamesCommand &command : namesCommands()) {
        const QString option = QStringLiteral("--") + command.option;
        const QString text = QCoreApplication::translate("Commands", command.help);
        // Commands that share an option are merged into one row as its choices: the first gives
        // "--case upper" with "upper: …", a second one makes it "--case upper|lower" with "upper:
        // …; lower: …". The row stays where the first one put it.
        if (!command.choice.isEmpty()) {
            // The space after the option is part of the search, so a row of a longer option that
            // only begins with the same letters does not match.
            const auto same = std::find_if(rows.begin(), rows.end(), [&](const HelpRow &row) {
                return row.option.startsWith(option + QLatin1Char(' '));
            });
            if (same == rows.end()) {
                rows.append({option + QLatin1Char(' ') + command.choice,
                             QString(command.choice) + QStringLiteral(": ") + text});
            } else {
                same->option += QLatin1Char('|') + command.choice;
                same->text += QStringLiteral("; ") + command.choice + QStringLiteral(": ") + text;
            }
            continue;
        }
        // A null valueName means the option takes no value, and its row shows the option alone.
        rows.append({command.valueName
                         ? option + QLatin1Char(' ') +
                               QCoreApplication::translate("Commands", command.valueName)
                         : option,
                     text});
        // These three are no commands of the table: the parser treats them as options that
        // complete or alter a --find, so their rows are added by hand, right after its own.
        if (command.name == QLatin1String("REPLACENAMES")) {
            rows.append({QCoreApplication::translate("Console", "--replace-with ТЕКСТ"),
                         QCoreApplication::translate(
                             "Console", "чем заменить найденное (после каждого --find)")});
            rows.append(
                {QStringLiteral("--regex"),
                 QCoreApplication::translate(
                     "Console", "--find — регулярное выражение (PCRE2), в замене \\1…\\9 и \\0")});
            rows.append({QStringLiteral("--ignore-case"),
                         QCoreApplication::translate("Console", "--find без учёта регистра букв")});
        }
    }
    return rows;
}

// leftJustified pads a short option and leaves a longer one uncut, so width has to be at least the
// longest option, or the texts would no longer line up.
void appendSection(QStringList &lines, const QString &heading, const QList<HelpRow> &rows,
                   qsizetype width)
{
    lines.append(QString());
    lines.append(heading);
    for (const HelpRow &row : rows)
        lines.append(QStringLiteral("  ") + row.option.leftJustified(width) + QStringLiteral("  ") +
                     row.text);
}

} // namespace

QString consoleHelp()
{
    const QList<HelpRow> steps = stepRows();
    const QList<HelpRow> listing{
        {QStringLiteral("--audio"),
         QCoreApplication::translate("Console", "все звуковые файлы папки, а не только MP3")},
        {QStringLiteral("-r, --subfolders"),
         QCoreApplication::translate(
             "Console", "и файлы всех её вложенных папок, каждый переименовывается в своей папке")},
        {QCoreApplication::translate("Console", "--code-page КОДИРОВКА"),
         QCoreApplication::translate(
             "Console",
             "8-битный текст тэгов и имён: auto (по умолчанию: определить), windows-1251, "
             "koi8-r, cp866, windows-1252, windows-1250")},
    };
    const QList<HelpRow> renaming{
        {QStringLiteral("-y, --yes"),
         QCoreApplication::translate("Console", "переименовать (отменить, вернуть), не спрашивая")},
        {QStringLiteral("-n, --dry-run"),
         QCoreApplication::translate("Console", "только показать, что было бы сделано")},
        {QStringLiteral("--json"),
         QCoreApplication::translate("Console",
                                     "план и итог одним документом JSON (rename, history)")},
        {QStringLiteral("--keep"),
         QCoreApplication::translate("Console",
                                     "recover: оставить файлы прерванных переименований как есть")},
    };
    const QList<HelpRow> general{
        {QStringLiteral("-h, --help"),
         QCoreApplication::translate("Console", "показать эту справку")},
        {QStringLiteral("-v, --version"),
         QCoreApplication::translate("Console", "показать версию программы")},
    };
    // Measured over all four lists, so that the texts start in the same column in every section.
    // With the untranslated "--code-page КОДИРОВКА" as the longest, the width is 21, "-y, --yes"
    // gets 12 spaces of padding, and each text starts after 2 + 21 + 2 = 25 characters.
    qsizetype width = 0;
    for (const QList<HelpRow> *rows : {&steps, &listing, &renaming, &general}) {
        for (const HelpRow &row : *rows)
            width = std::max(width, row.option.size());
    }
    // The usage lines carry their spacing inside the translated text; width does not reach them,
    // so a translation has to keep their columns itself.
    QStringList lines{
        QCoreApplication::translate("Console", "Использование:"),
        QCoreApplication::translate(
            "Console", "  kolvane-cli rename [параметры] ПАПКА   построить новые имена по шагам и "
                       "переименовать файлы"),
        QCoreApplication::translate(
            "Console", "  kolvane-cli history [--json]            переименования из журнала"),
        QCoreApplication::translate(
            "Console",
            "  kolvane-cli undo [ПАКЕТ]                вернуть прежние имена последнему (или "
            "данному) переименованию"),
        QCoreApplication::translate(
            "Console",
            "  kolvane-cli recover                     завершить переименования, прерванные "
            "сбоем"),
        QString(),
        QCoreApplication::translate(
            "Console",
            "Групповое переименование музыкальных файлов одной папки. Журнал и отмена — общие "
            "с окном Kolvane."),
    };
    appendSection(lines,
                  QCoreApplication::translate("Console", "Шаги имён, в том порядке, в каком даны:"),
                  steps, width);
    appendSection(lines, QCoreApplication::translate("Console", "Список файлов:"), listing, width);
    appendSection(lines, QCoreApplication::translate("Console", "Переименование:"), renaming,
                  width);
    appendSection(lines, QCoreApplication::translate("Console", "Общие:"), general, width);
    lines.append(QString());
    lines.append(QCoreApplication::translate(
        "Console", "Коды выхода: 0 — всё сделано; 1 — часть пар не переименована; 2 — неверные "
                   "параметры; 3 — нечего делать; 4 — ничего не переименовано из-за проверок "
                   "или ошибки; 5 — не подтверждено; 6 — прервано сигналом; 7 — журнал не "
                   "записан."));
    // join puts line breaks only between the lines, so the last one is added here.
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}
