#pragma once

#include "core/base/userdialogs.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <climits>

// The program's own texts that the core shows, as the user reads them: the Russian source
// texts of Qt's translation system, each in the context of the subsystem that shows it.
// A text that counts takes its count as %n, so that each language gives it the form its
// grammar needs ("У 1 файла", "У 5 файлов"); a count after a colon keeps one form.
namespace Messages {
// The count a plural form is chosen by.
inline int pluralCount(qsizetype count)
{
    return int(std::clamp<qsizetype>(count, 0, INT_MAX));
}
inline QString confirmRename()
{
    return QCoreApplication::translate("Rename",
                                       "Вы уверены, что хотите выполнить переименование?");
}
inline QString countMismatch()
{
    return QCoreApplication::translate("Rename",
                                       "Количество имен не соответствует\nколичеству файлов!");
}
inline QString emptyName()
{
    return QCoreApplication::translate("Rename", "Для некоторых файлов не указано имен!");
}
inline QString repeatedName()
{
    return QCoreApplication::translate("Rename", "Имена файлов повторяются!");
}
inline QString renameFailed()
{
    return QCoreApplication::translate("Rename", "Не могу переименовать файл!");
}
// Below the empty-name and repeated-name boxes: where the user finds the line (counted
// from 1, as the user counts lines).
inline QString emptyNameLine(qsizetype line)
{
    return QCoreApplication::translate("Rename", "Строка %1").arg(line);
}
// The same where the list holds several folders: names repeat only within one folder.
inline QString repeatedNameLinesInFolder(const QString &folder, qsizetype first, qsizetype second,
                                         const QString &name)
{
    return QCoreApplication::translate("Rename", "Папка «%1», строки %2 и %3: «%4»")
        .arg(folder)
        .arg(first)
        .arg(second)
        .arg(name);
}
inline QString repeatedNameLines(qsizetype first, qsizetype second, const QString &name)
{
    return QCoreApplication::translate("Rename", "Строки %1 и %2: «%3»")
        .arg(first)
        .arg(second)
        .arg(name);
}
// The check box of the rename-failed box.
inline QString hideFurtherRenameFailures()
{
    return QCoreApplication::translate("Rename",
                                       "Не показывать остальные ошибки этого переименования");
}
// The confirmation's count of pairs the pass will refuse.
// After the question's count of files where the list holds several folders: how many of
// them the files that get a new name are in.
inline QString inFolders(qsizetype folders)
{
    return QCoreApplication::translate("Rename", "в %n папках", nullptr, pluralCount(folders));
}
inline QString refusedBeforehand(qsizetype pairs)
{
    return QCoreApplication::translate("Rename", "Не получат новое имя: %1").arg(pairs);
}
// A pair that did not or will not get its new name, with the reason, in one line.
inline QString pairWithReason(const QString &oldName, const QString &newName, const QString &reason)
{
    return QStringLiteral("%1 → %2: %3").arg(oldName, newName, reason);
}
// The box in place of the confirmation where the batch cannot rename any file: it offers
// only to close; its informative text says why in its first line.
inline QString renameImpossible()
{
    return QCoreApplication::translate("Rename", "Переименование невозможно.");
}
inline QString folderNotWritable(const QString &reason)
{
    return QCoreApplication::translate("Rename", "Папка недоступна для записи: %1.").arg(reason);
}
// In the rename question of a list with several folders: those that cannot be written to,
// whose files the batch leaves as they are while it renames the others.
inline QString foldersNotWritable(qsizetype folders)
{
    return QCoreApplication::translate(
               "Rename", "Папок, недоступных для записи: %1. Их файлы останутся как есть:")
        .arg(folders);
}
// A folder of them, with the reason.
inline QString folderWithReasonLine(const QString &folder, const QString &reason)
{
    return QCoreApplication::translate("Rename", "«%1»: %2").arg(folder, reason);
}
// The first line of the question where no folder of such a list can be written to.
inline QString noFolderWritable()
{
    return QCoreApplication::translate("Rename", "Ни одна из папок недоступна для записи.");
}
// Why a pair of a list with several folders is refused: its own folder cannot be written to.
inline QString folderOfFileNotWritable()
{
    return QCoreApplication::translate("Rename", "Папка файла недоступна для записи");
}
// Why a folder cannot be written to where its attributes forbid it.
inline QString folderImmutable()
{
    return QCoreApplication::translate("Rename",
                                       "Атрибуты папки запрещают изменения (chattr +i или +a)");
}
inline QString noFileWouldBeRenamed()
{
    return QCoreApplication::translate(
        "Rename", "Ни один файл не получит нового имени: каждое переименование будет отклонено.");
}
inline QString renameDone()
{
    return QCoreApplication::translate("Rename", "Переименование успешно завершено!");
}
// The closing box of a batch in which some rename failed, as a warning.
inline QString renameDoneWithErrors(qsizetype done, qsizetype needed)
{
    return QCoreApplication::translate(
               "Rename", "Переименование завершено с ошибками. Переименовано файлов: %1 из %2.")
        .arg(done)
        .arg(needed);
}
// The closing box of a batch the user stopped, as a warning.
inline QString renameStopped(qsizetype done, qsizetype needed)
{
    return QCoreApplication::translate(
               "Rename", "Переименование остановлено. Переименовано файлов: %1 из %2.")
        .arg(done)
        .arg(needed);
}
// The closing box of a batch over several folders where some of them stopped at a failure
// of the folder itself, or could not be written to from the start: their pairs after it
// were not tried, the other folders went on. Below it, the folders.
inline QString renameStoppedInFolders(qsizetype done, qsizetype needed, qsizetype untried)
{
    return QCoreApplication::translate(
               "Rename", "Переименование прервано в некоторых папках: ошибка касается всей "
                         "папки, остальные папки переименованы. Переименовано файлов: %1 из %2, "
                         "не опробовано: %3.")
        .arg(done)
        .arg(needed)
        .arg(untried);
}
inline QString stoppedFolders(const QStringList &folders)
{
    return QCoreApplication::translate("Rename", "Прерваны папки:\n%1").arg(folders.join(u'\n'));
}
// The closing box of a batch stopped by a failure of its folder (a read-only disk, the
// folder gone): the pairs after it were not tried.
inline QString renameStoppedByFolder(qsizetype done, qsizetype needed, qsizetype untried)
{
    return QCoreApplication::translate("Rename",
                                       "Переименование прервано: ошибка касается всей папки. "
                                       "Переименовано файлов: %1 из %2, не опробовано: %3.")
        .arg(done)
        .arg(needed)
        .arg(untried);
}
// The hint after the folder was read again because it changed: what changed among the
// listed files, and where the names were not paired with them, that they stayed as they were.
inline QString listingFollowed(qsizetype appeared, qsizetype left, qsizetype renamed,
                               bool namesLeftAlone)
{
    QStringList parts;
    if (appeared > 0)
        parts.append(QCoreApplication::translate("Folders", "появилось %1").arg(appeared));
    if (left > 0)
        parts.append(QCoreApplication::translate("Folders", "пропало %1").arg(left));
    if (renamed > 0)
        parts.append(QCoreApplication::translate("Folders", "переименовано другой программой %1")
                         .arg(renamed));
    QString text =
        QCoreApplication::translate("Folders", "Папка изменилась, список файлов обновлён: %1.")
            .arg(parts.join(QCoreApplication::translate(
                "Folders", ", ", "between the parts of what changed in a folder")));
    if (namesLeftAlone)
        text += QCoreApplication::translate(
            "Folders", " Имена не тронуты: их было не столько, сколько файлов.");
    return text;
}
inline QString listingUnchanged()
{
    return QCoreApplication::translate("Folders", "Список файлов не изменился.");
}
// After a listing with the subfolders, of the folders below that could not be read: one
// box for all of them, which name themselves in its details.
inline QString foldersUnreadable(qsizetype count)
{
    return QCoreApplication::translate("Folders", "Не удалось прочитать папок: %1").arg(count);
}
// Said once for a listing with more folders below than the watch follows.
inline QString foldersFollowedInPart(qsizetype watched)
{
    return QCoreApplication::translate(
               "Folders", "Вложенных папок больше %1: изменения в остальных список покажет по F5.")
        .arg(watched);
}
inline QString journalNotWritten()
{
    return QCoreApplication::translate("Journal", "Не могу записать журнал переименования.");
}
// A batch that does not start because its journal cannot be written.
inline QString renameNotStarted()
{
    return QCoreApplication::translate(
        "Rename", "Не могу записать журнал переименования. Переименование не начато.");
}
inline QString journalNotRead()
{
    return QCoreApplication::translate("Journal", "Не могу прочитать журнал переименования.");
}
inline QString cannotOpenFolder(const QString &folder)
{
    return QCoreApplication::translate("Folders", "Не могу открыть папку «%1».").arg(folder);
}
// Why the undo or the recovery of a batch over a folder and the folders below it leaves a
// folder below as it is: the way to it no longer stays in the chosen folder.
inline QString folderNotBelowChosen()
{
    return QCoreApplication::translate("Undo", "Папка больше не лежит в выбранной: на пути к ней "
                                               "символическая ссылка или другая файловая система.");
}
// Undo of the last batch: the question, its details and the closing boxes.
inline QString confirmUndo()
{
    return QCoreApplication::translate("Undo", "Вернуть файлам прежние имена?");
}
// When a batch of the history ran, as its undo tells it, the month named in the language of
// the texts (the translation gives its code).
inline QString batchTime(const QDateTime &when)
{
    const QLocale language(
        QCoreApplication::translate("Undo", "ru", "the language code the dates are written in"));
    return language.toString(when.toLocalTime(),
                             QCoreApplication::translate("Undo", "d MMMM yyyy, HH:mm:ss",
                                                         "the date and time of a batch"));
}
// A batch of the history, as the undo names it: its folder and when it ran.
inline QString batchDetails(const QString &folder, const QString &when)
{
    return QCoreApplication::translate("Undo", "Папка: %1\nВремя: %2").arg(folder, when);
}
inline QString undoDetails(const QString &folder, const QString &when, qsizetype files)
{
    return batchDetails(folder, when) + QLatin1Char('\n') +
           QCoreApplication::translate("Undo", "Переименовано файлов: %1").arg(files);
}
// The undo of a batch whose files a later batch, not undone, renamed again.
// Why the batch asked for by its id is not taken back.
inline QString batchNotUndone()
{
    return QCoreApplication::translate("Undo", "Это переименование не отменено.");
}
inline QString noSuchBatch(const QString &batch)
{
    return QCoreApplication::translate("Undo", "В журнале нет переименования %1.").arg(batch);
}
inline QString batchAlreadyUndone()
{
    return QCoreApplication::translate("Undo", "Оно уже отменено.");
}
inline QString batchNotFinished()
{
    return QCoreApplication::translate(
        "Undo", "Оно ещё идёт или было прервано и ждёт восстановления (kolvane-cli recover или "
                "запуск Kolvane).");
}
inline QString batchRenamedNothing()
{
    return QCoreApplication::translate("Undo",
                                       "В нём ни один файл не получил нового имени: отменять "
                                       "нечего.");
}
inline QString undoLaterFirst()
{
    return QCoreApplication::translate(
        "Undo", "Файлы этого переименования переименованы снова более поздним "
                "переименованием. Сначала отмените более позднее.");
}
// A journal of the history that cannot be read; the details name it.
inline QString journalSkipped()
{
    return QCoreApplication::translate("Journal",
                                       "Не могу прочитать журнал переименования, он пропущен.");
}
// A batch whose journal could not be finished, settled at start-up from its marks.
inline QString journalWasNotFinished(const QString &folder)
{
    return QCoreApplication::translate(
               "Undo", "Журнал переименования в папке «%1» не удалось дописать. "
                       "Переименование завершено по его отметкам и файлам на диске.")
        .arg(folder);
}
inline QString undoDone(qsizetype done)
{
    return QCoreApplication::translate("Undo", "Прежние имена возвращены. Файлов: %1.").arg(done);
}
inline QString undoDoneWithErrors(qsizetype done, qsizetype needed)
{
    return QCoreApplication::translate(
               "Undo", "Отмена завершена с ошибками. Прежние имена возвращены файлам: %1 из %2.")
        .arg(done)
        .arg(needed);
}
// The closing box of an undo that left files as replaced, with its two buttons: try again,
// or settle the batch as it is.
inline QString filesNotTakenBack(qsizetype count)
{
    return QCoreApplication::translate("Undo", "Не удалось вернуть файлов: %1").arg(count);
}
inline QString retryButton()
{
    return QCoreApplication::translate("Undo", "Повторить");
}
inline QString keepAsItIsButton()
{
    return QCoreApplication::translate("Undo", "Оставить как есть");
}
// A pair of the history whose new name now holds another file than the one renamed.
inline QString fileReplaced()
{
    return QCoreApplication::translate("Undo", "Файл заменён другим после переименования");
}
// A pair of the history whose journal does not say which file was renamed.
inline QString fileNotKnown()
{
    return QCoreApplication::translate(
        "Undo", "Журнал не знает, какой это был файл: по одному имени файл не "
                "переименовывается");
}
// The pairs an undo or a recovery left alone, told once at its end; the list is in the
// box's details, one line per pair.
inline QString pairsLeftAlone(qsizetype count)
{
    return QCoreApplication::translate(
               "Undo", "Файлов, оставленных как есть: %1. Их список — в подробностях.")
        .arg(count);
}
inline QString pairLeftAlone(const QString &name, const QString &oldName, const QString &reason)
{
    return QStringLiteral("%1 → %2: %3").arg(name, oldName, reason);
}
// The closing box of a recovery that left pairs alone, where no other box closes it.
inline QString recoveryLeftPairs()
{
    return QCoreApplication::translate(
        "Undo", "Не все файлы прерванного переименования удалось обработать.");
}
// How far a batch that never reached its end got.
inline QString renamedOf(qsizetype done, qsizetype planned)
{
    return QCoreApplication::translate("Undo", "Переименовано файлов: %1 из %2")
        .arg(done)
        .arg(planned);
}
// The question at start-up after a batch that never reached its end.
inline QString askRecover(const QString &folder)
{
    return QCoreApplication::translate(
               "Undo", "Прошлое переименование в папке «%1» было прервано. Вернуть файлам "
                       "прежние имена?")
        .arg(folder);
}
// The one question at start-up after several such batches, which it lists, one line each.
inline QString askRecoverSeveral(qsizetype batches)
{
    return QCoreApplication::translate(
               "Undo", "Прерваны прошлые переименования: %1. Вернуть файлам прежние имена во "
                       "всех?")
        .arg(batches);
}
inline QString interruptedBatch(const QString &folder, const QString &when, qsizetype done,
                                qsizetype planned)
{
    return QCoreApplication::translate("Undo", "«%1», %2: переименовано файлов %3 из %4")
        .arg(folder, when)
        .arg(done)
        .arg(planned);
}
// Below a list cut short in a box: where the rest is.
inline QString restInDetails(qsizetype more)
{
    return QCoreApplication::translate("Undo", "…и ещё %1, весь список — в подробностях.")
        .arg(more);
}
// Journals passed over at start-up, told in one box that lists why, one line each.
inline QString journalsNotRead(qsizetype journals)
{
    return QCoreApplication::translate(
               "Journal", "Не могу прочитать журналы переименования: %1. Они пропущены, по ним "
                          "ничего не переименовано.")
        .arg(journals);
}
// The folders of interrupted batches that did not answer at start-up: the batches wait.
inline QString foldersNotAnswering(const QStringList &folders)
{
    if (folders.size() == 1)
        return QCoreApplication::translate(
                   "Undo", "Папка «%1» не отвечает: прерванное переименование в ней будет "
                           "предложено при следующем запуске.")
            .arg(folders.first());
    return QCoreApplication::translate(
               "Undo", "Папки «%1» не отвечают: прерванные переименования в них будут "
                       "предложены при следующем запуске.")
        .arg(folders.join(QCoreApplication::translate(
            "Undo", "», «", "between two folders' names, each in the quotation marks above")));
}
// The tag command's hint about the files that got the placeholder line for want of an
// ID3v1 record, and how many of them carry other tags that the pattern command reads.
inline QString placeholderLines(qsizetype files, qsizetype withOtherTags)
{
    QString text = QCoreApplication::translate(
        "Tags", "У %n файлов нет тэга ID3v1 — их строки «Artist - Title».", nullptr,
        pluralCount(files));
    if (withOtherTags > 0 && withOtherTags == files)
        text += files == 1
                    ? QCoreApplication::translate(
                          "Tags", " У него есть тэг ID3v2 или APE — его прочтёт «Загрузить имена "
                                  "по шаблону тэгов…» (Ctrl+Shift+T).")
                    : QCoreApplication::translate(
                          "Tags", " У всех есть тэги ID3v2 или APE — их прочтёт «Загрузить имена "
                                  "по шаблону тэгов…» (Ctrl+Shift+T).");
    else if (withOtherTags > 0)
        text += QCoreApplication::translate(
            "Tags",
            " У %n из них есть тэги ID3v2 или APE — их прочтёт «Загрузить имена по шаблону "
            "тэгов…» (Ctrl+Shift+T).",
            nullptr, pluralCount(withOtherTags));
    return text;
}
// Why the pattern dialog takes no pattern: a field in braces it does not know, and a brace
// without its partner at a 1-based position.
inline QString unknownPatternField(const QString &field)
{
    return QCoreApplication::translate("Pattern",
                                       "Неизвестное поле «%1». Поля вставляют кнопки ниже.")
        .arg(field);
}
inline QString unclosedPatternBrace(qsizetype position)
{
    return QCoreApplication::translate("Pattern", "Скобка «{» в позиции %1 не закрыта.")
        .arg(position);
}
inline QString strayPatternBrace(qsizetype position)
{
    return QCoreApplication::translate("Pattern", "Скобка «}» в позиции %1 ничего не закрывает.")
        .arg(position);
}
// The line on standard error when the program ends unasked (ui/app/lastwords.h).
inline QString endedByUncaughtError(const QString &what)
{
    return QCoreApplication::translate("Program",
                                       "Kolvane: непредвиденная ошибка, программа завершается: %1")
        .arg(what);
}
inline QString noExceptionWord()
{
    return QCoreApplication::translate("Program", "внутренняя ошибка без описания");
}
inline QString unknownExceptionWord()
{
    return QCoreApplication::translate("Program", "исключение неизвестного вида");
}
inline QString endedByFatalMessage(const QString &message)
{
    return QCoreApplication::translate("Program",
                                       "Kolvane: неустранимая ошибка, программа завершается: %1")
        .arg(message);
}
inline QString endedByDisplayLoss()
{
    return QCoreApplication::translate("Program",
                                       "Kolvane: потеряна связь с экраном, программа завершается.");
}
inline QString endedByExit()
{
    return QCoreApplication::translate("Program",
                                       "Kolvane: программа завершается, не закончив работу.");
}
inline QString endedBySignal(const QString &signal)
{
    return QCoreApplication::translate("Program",
                                       "Kolvane: получен сигнал %1, программа завершается.")
        .arg(signal);
}
inline QString endedByCrash(const QString &signal)
{
    return QCoreApplication::translate("Program", "Kolvane: аварийное завершение (сигнал %1).")
        .arg(signal);
}
// An error that escaped the handler of an event, on standard error beside its box.
inline QString errorInEventHandler(const QString &what)
{
    return QCoreApplication::translate("Program", "Kolvane: ошибка при обработке события: %1")
        .arg(what);
}
// The box at start when the folder asked for on the command line does not exist.
inline QString startPathMissing(const QString &path)
{
    return QCoreApplication::translate("Folders", "Нет такого файла или папки: «%1».").arg(path);
}
inline QString folderShownInstead(const QString &folder)
{
    return QCoreApplication::translate("Folders", "Открыта папка «%1».").arg(folder);
}
// The open dialog's filter for a names text file.
inline FileFilter namesFileFilter()
{
    return {QCoreApplication::translate("NamesFile", "Текстовый файл *.txt"),
            {QStringLiteral("*.txt")}};
}
// A names text file that could not be read, with the system's reason.
inline QString cannotReadFile(const QString &path, const QString &reason)
{
    return QCoreApplication::translate("NamesFile", "Не могу прочитать файл \"%1\":\n%2")
        .arg(path, reason);
}
// Why a names text file is refused: the rules that keep the program responsive.
enum class SpecialFile { Directory, Pipe, Device, Socket };
inline QString notARegularFile(SpecialFile kind)
{
    switch (kind) {
    case SpecialFile::Directory:
        return QCoreApplication::translate("NamesFile", "Это не обычный файл, а папка.");
    case SpecialFile::Pipe:
        return QCoreApplication::translate("NamesFile",
                                           "Это не обычный файл, а именованный канал.");
    case SpecialFile::Device:
        return QCoreApplication::translate("NamesFile", "Это не обычный файл, а устройство.");
    case SpecialFile::Socket:
        break;
    }
    return QCoreApplication::translate("NamesFile", "Это не обычный файл, а сокет.");
}
inline QString fileTooLarge(qsizetype maxBytes)
{
    return QCoreApplication::translate("NamesFile",
                                       "Файл больше %1 МБ: список имён не бывает таким длинным.")
        .arg(maxBytes / (1024 * 1024));
}
inline QString textHasNul()
{
    return QCoreApplication::translate("NamesFile", "В файле есть нулевые символы: это не текст.");
}
inline QString lineTooLong(qsizetype line, qsizetype maxLength)
{
    return QCoreApplication::translate("NamesFile", "Строка %1 длиннее %n символов.", nullptr,
                                       pluralCount(maxLength))
        .arg(line);
}
// Why a rename was not done, where the reason is the program's own rather than the system's.
inline QString notAPlainFileName()
{
    return QCoreApplication::translate(
        "Rename", "Имя файла не может быть «.» или «..» и не может содержать знаки «/», "
                  "«\\» и нулевой символ");
}
inline QString notARegularFile()
{
    return QCoreApplication::translate("Rename", "Под прежним именем больше нет обычного файла");
}
// The look after a rename found another file than the one found under the old name.
inline QString fileReplacedBeforeRename()
{
    return QCoreApplication::translate("Rename", "Под прежним именем теперь другой файл");
}
// What a rename moved was not the listed file, and it could not be given its name back.
inline QString leftUnderNewName(const QString &reason, const QString &newName)
{
    return QCoreApplication::translate("Rename",
                                       "%1; прежнее имя вернуть не удалось, осталось имя «%2»")
        .arg(reason, newName);
}
inline QString nameRefusedByFileSystem()
{
    return QCoreApplication::translate(
        "Rename", "Файловая система папки не допускает в имени файла управляющих символов, "
                  "знаков < > : \" | ? * и точки или пробела в конце");
}

inline QString nameTooLong(qsizetype maxBytes)
{
    return QCoreApplication::translate("Rename", "Имя длиннее %n байт", nullptr,
                                       pluralCount(maxBytes));
}
inline QString nameTaken()
{
    return QCoreApplication::translate("Rename",
                                       "Имя уже носит файл или папка, которые остаются на месте");
}

// A pair of a rotation (names that go round, as in a swap) that kept its old name because
// another rename of the rotation failed.
inline QString rotationNotCompleted()
{
    return QCoreApplication::translate(
        "Rename", "Не удалось другое переименование из тех, что обмениваются именами по кругу: "
                  "файл сохранил прежнее имя");
}
inline QString letterCaseNotTaken()
{
    return QCoreApplication::translate("Rename",
                                       "Файловая система оставила прежнее написание букв");
}
inline QString leftUnderTemporaryName(const QString &reason, const QString &temporaryName)
{
    return QCoreApplication::translate("Rename", "%1; файл остался под именем «%2»")
        .arg(reason, temporaryName);
}
// The folder the rename journal goes in could not be made.
inline QString cannotCreateFolder(const QString &path)
{
    return QCoreApplication::translate("Journal", "Не могу создать папку «%1».").arg(path);
}
// The rename journal is there but cannot be read as one.
inline QString journalDamaged(const QString &path)
{
    return QCoreApplication::translate("Journal", "Журнал переименования повреждён: %1").arg(path);
}
// Why the folder of the rename journals or one of its files is not used: it is not the
// user's alone.
inline QString folderIsLink(const QString &path)
{
    return QCoreApplication::translate("Journal", "Вместо папки «%1» — символическая ссылка.")
        .arg(path);
}
inline QString folderOfOther(const QString &path)
{
    return QCoreApplication::translate("Journal", "Папка «%1» принадлежит другому пользователю.")
        .arg(path);
}
inline QString folderOpenToOthers(const QString &path)
{
    return QCoreApplication::translate(
               "Journal", "Папку «%1» могут изменять другие пользователи, и закрыть её для них "
                          "не удалось.")
        .arg(path);
}
inline QString fileIsLink(const QString &path)
{
    return QCoreApplication::translate("Journal", "Вместо файла «%1» — символическая ссылка.")
        .arg(path);
}
inline QString fileOfOther(const QString &path)
{
    return QCoreApplication::translate("Journal", "Файл «%1» принадлежит другому пользователю.")
        .arg(path);
}
inline QString fileOpenToOthers(const QString &path)
{
    return QCoreApplication::translate("Journal", "Файл «%1» могут изменять другие пользователи.")
        .arg(path);
}
// The folder of the rename journals cannot be read at start-up; the details say why.
inline QString journalsFolderNotRead()
{
    return QCoreApplication::translate(
        "Journal", "Не могу прочитать журналы переименования. Отмена и восстановление "
                   "переименований недоступны.");
}
// A folder that cannot be read, with the system's reason, as a detail of another box.
inline QString folderWithReason(const QString &path, const QString &reason)
{
    return QCoreApplication::translate("Folders", "Папка «%1»: %2").arg(path, reason);
}
// A regular expression of the replace command that does not compile: PCRE2's reason and
// the offset in the expression where it found the fault.
inline QString invalidExpression(qsizetype offset, const QString &reason)
{
    return QCoreApplication::translate("Replace", "Ошибка в выражении, позиция %1: %2")
        .arg(offset)
        .arg(reason);
}
// An expression whose matching ran away (catastrophic backtracking, PCRE2's match limit)
// on the 1-based line.
inline QString expressionRanAway(qsizetype line)
{
    return QCoreApplication::translate(
               "Replace", "Выражение слишком сложное: поиск остановлен на строке %1. Ничего не "
                          "изменено.")
        .arg(line);
}
// A replacement that would make the 1-based line longer than a names line may be.
inline QString replacementTooLong(qsizetype line, qsizetype maxLength)
{
    return QCoreApplication::translate(
               "Replace",
               "После замены строка %1 стала бы длиннее %n символов. Ничего не изменено.", nullptr,
               pluralCount(maxLength))
        .arg(line);
}
// An expression that matches so slowly that replacing in every line would take too long.
inline QString expressionTooSlow()
{
    return QCoreApplication::translate(
        "Replace", "Выражение слишком сложное: поиск идёт слишком долго и остановлен. "
                   "Ничего не изменено.");
}
} // namespace Messages
