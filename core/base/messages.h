#pragma once

#include "core/base/userdialogs.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

// The program's own texts that the core shows, as the user reads them.
namespace Messages {
inline QString confirmRename()
{
    return QStringLiteral("Вы уверены, что хотите выполнить переименование?");
}
inline QString countMismatch()
{
    return QStringLiteral("Количество имен не соответствует\nколичеству файлов!");
}
inline QString emptyName()
{
    return QStringLiteral("Для некоторых файлов не указано имен!");
}
inline QString repeatedName()
{
    return QStringLiteral("Имена файлов повторяются!");
}
inline QString renameFailed()
{
    return QStringLiteral("Не могу переименовать файл!");
}
// Below the empty-name and repeated-name boxes: where the user finds the line (counted
// from 1, as the user counts lines).
inline QString emptyNameLine(qsizetype line)
{
    return QStringLiteral("Строка %1").arg(line);
}
inline QString repeatedNameLines(qsizetype first, qsizetype second, const QString &name)
{
    return QStringLiteral("Строки %1 и %2: «%3»").arg(first).arg(second).arg(name);
}
// The check box of the rename-failed box.
inline QString hideFurtherRenameFailures()
{
    return QStringLiteral("Не показывать остальные ошибки этого переименования");
}
// The confirmation's count of pairs the pass will refuse.
inline QString refusedBeforehand(qsizetype pairs)
{
    return QStringLiteral("Не получат новое имя: %1").arg(pairs);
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
    return QStringLiteral("Переименование невозможно.");
}
inline QString folderNotWritable(const QString &reason)
{
    return QStringLiteral("Папка недоступна для записи: %1.").arg(reason);
}
// Why a folder cannot be written to where its attributes forbid it.
inline QString folderImmutable()
{
    return QStringLiteral("Атрибуты папки запрещают изменения (chattr +i или +a)");
}
inline QString noFileWouldBeRenamed()
{
    return QStringLiteral("Ни один файл не получит нового имени: каждое переименование будет "
                          "отклонено.");
}
inline QString renameDone()
{
    return QStringLiteral("Переименование успешно завершено!");
}
// The closing box of a batch in which some rename failed, as a warning.
inline QString renameDoneWithErrors(qsizetype done, qsizetype needed)
{
    return QStringLiteral("Переименование завершено с ошибками. Переименовано файлов: %1 из %2.")
        .arg(done)
        .arg(needed);
}
// The closing box of a batch the user stopped, as a warning.
inline QString renameStopped(qsizetype done, qsizetype needed)
{
    return QStringLiteral("Переименование остановлено. Переименовано файлов: %1 из %2.")
        .arg(done)
        .arg(needed);
}
// The closing box of a batch stopped by a failure of its folder (a read-only disk, the
// folder gone): the pairs after it were not tried.
inline QString renameStoppedByFolder(qsizetype done, qsizetype needed, qsizetype untried)
{
    return QStringLiteral("Переименование прервано: ошибка касается всей папки. Переименовано "
                          "файлов: %1 из %2, не опробовано: %3.")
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
        parts.append(QStringLiteral("появилось %1").arg(appeared));
    if (left > 0)
        parts.append(QStringLiteral("пропало %1").arg(left));
    if (renamed > 0)
        parts.append(QStringLiteral("переименовано другой программой %1").arg(renamed));
    QString text = QStringLiteral("Папка изменилась, список файлов обновлён: %1.")
                       .arg(parts.join(QStringLiteral(", ")));
    if (namesLeftAlone)
        text += QStringLiteral(" Имена не тронуты: их было не столько, сколько файлов.");
    return text;
}
inline QString listingUnchanged()
{
    return QStringLiteral("Список файлов не изменился.");
}
inline QString journalNotWritten()
{
    return QStringLiteral("Не могу записать журнал переименования.");
}
// A batch that does not start because its journal cannot be written.
inline QString renameNotStarted()
{
    return QStringLiteral("Не могу записать журнал переименования. Переименование не начато.");
}
inline QString journalNotRead()
{
    return QStringLiteral("Не могу прочитать журнал переименования.");
}
inline QString cannotOpenFolder(const QString &folder)
{
    return QStringLiteral("Не могу открыть папку «%1».").arg(folder);
}
// Undo of the last batch: the question, its details and the closing boxes.
inline QString confirmUndo()
{
    return QStringLiteral("Вернуть файлам прежние имена?");
}
// When a batch of the history ran, as its undo tells it.
inline QString batchTime(const QDateTime &when)
{
    return QLocale(QLocale::Russian)
        .toString(when.toLocalTime(), QStringLiteral("d MMMM yyyy, HH:mm:ss"));
}
// A batch of the history, as the undo names it: its folder and when it ran.
inline QString batchDetails(const QString &folder, const QString &when)
{
    return QStringLiteral("Папка: %1\nВремя: %2").arg(folder, when);
}
inline QString undoDetails(const QString &folder, const QString &when, qsizetype files)
{
    return batchDetails(folder, when) + QStringLiteral("\nПереименовано файлов: %1").arg(files);
}
// The undo of a batch whose files a later batch, not undone, renamed again.
inline QString undoLaterFirst()
{
    return QStringLiteral("Файлы этого переименования переименованы снова более поздним "
                          "переименованием. Сначала отмените более позднее.");
}
// A journal of the history that cannot be read; the details name it.
inline QString journalSkipped()
{
    return QStringLiteral("Не могу прочитать журнал переименования, он пропущен.");
}
// A batch whose journal could not be finished, settled at start-up from its marks.
inline QString journalWasNotFinished(const QString &folder)
{
    return QStringLiteral("Журнал переименования в папке «%1» не удалось дописать. "
                          "Переименование завершено по его отметкам и файлам на диске.")
        .arg(folder);
}
inline QString undoDone(qsizetype done)
{
    return QStringLiteral("Прежние имена возвращены. Файлов: %1.").arg(done);
}
inline QString undoDoneWithErrors(qsizetype done, qsizetype needed)
{
    return QStringLiteral("Отмена завершена с ошибками. Прежние имена возвращены файлам: %1 из %2.")
        .arg(done)
        .arg(needed);
}
// A pair of the history whose new name now holds another file than the one renamed.
inline QString fileReplaced()
{
    return QStringLiteral("Файл заменён другим после переименования");
}
// The pairs an undo or a recovery left alone, told once at its end; the list is in the
// box's details, one line per pair.
inline QString pairsLeftAlone(qsizetype count)
{
    return QStringLiteral("Файлов, оставленных как есть: %1. Их список — в подробностях.")
        .arg(count);
}
inline QString pairLeftAlone(const QString &name, const QString &oldName, const QString &reason)
{
    return QStringLiteral("%1 → %2: %3").arg(name, oldName, reason);
}
// The closing box of a recovery that left pairs alone, where no other box closes it.
inline QString recoveryLeftPairs()
{
    return QStringLiteral("Не все файлы прерванного переименования удалось обработать.");
}
// How far a batch that never reached its end got.
inline QString renamedOf(qsizetype done, qsizetype planned)
{
    return QStringLiteral("Переименовано файлов: %1 из %2").arg(done).arg(planned);
}
// The question at start-up after a batch that never reached its end.
inline QString askRecover(const QString &folder)
{
    return QStringLiteral("Прошлое переименование в папке «%1» было прервано. Вернуть файлам "
                          "прежние имена?")
        .arg(folder);
}
// The tag command's hint about files whose only tags are ID3v2 or APE.
inline QString otherTagsOnly(qsizetype files)
{
    return QStringLiteral("У %1 файлов нет тэга ID3v1, но есть ID3v2 — их прочтёт «Загрузить "
                          "имена по шаблону тэгов…» (Ctrl+Shift+T)")
        .arg(files);
}
// The box at start when the folder asked for on the command line does not exist.
inline QString startPathMissing(const QString &path)
{
    return QStringLiteral("Нет такого файла или папки: «%1».").arg(path);
}
inline QString folderShownInstead(const QString &folder)
{
    return QStringLiteral("Открыта папка «%1».").arg(folder);
}
// The open dialog's filter for a names text file.
inline FileFilter namesFileFilter()
{
    return {QStringLiteral("Текстовый файл *.txt"), {QStringLiteral("*.txt")}};
}
// A names text file that could not be read, with the system's reason.
inline QString cannotReadFile(const QString &path, const QString &reason)
{
    return QStringLiteral("Не могу прочитать файл \"%1\":\n%2").arg(path, reason);
}
// Why a names text file is refused: the rules that keep the program responsive.
enum class SpecialFile { Directory, Pipe, Device, Socket };
inline QString notARegularFile(SpecialFile kind)
{
    switch (kind) {
    case SpecialFile::Directory:
        return QStringLiteral("Это не обычный файл, а папка.");
    case SpecialFile::Pipe:
        return QStringLiteral("Это не обычный файл, а именованный канал.");
    case SpecialFile::Device:
        return QStringLiteral("Это не обычный файл, а устройство.");
    case SpecialFile::Socket:
        break;
    }
    return QStringLiteral("Это не обычный файл, а сокет.");
}
inline QString fileTooLarge(qsizetype maxBytes)
{
    return QStringLiteral("Файл больше %1 МБ: список имён не бывает таким длинным.")
        .arg(maxBytes / (1024 * 1024));
}
inline QString textHasNul()
{
    return QStringLiteral("В файле есть нулевые символы: это не текст.");
}
inline QString lineTooLong(qsizetype line, qsizetype maxLength)
{
    return QStringLiteral("Строка %1 длиннее %2 символов.").arg(line).arg(maxLength);
}
// Why a rename was not done, where the reason is the program's own rather than the system's.
inline QString notAPlainFileName()
{
    return QStringLiteral("Имя файла не может быть «.» или «..» и не может содержать знаки «/», "
                          "«\\» и нулевой символ");
}
inline QString notARegularFile()
{
    return QStringLiteral("Под прежним именем больше нет обычного файла");
}
inline QString nameRefusedByFileSystem()
{
    return QStringLiteral("Файловая система папки не допускает в имени файла управляющих символов, "
                          "знаков < > : \" | ? * и точки или пробела в конце");
}

inline QString nameTooLong(qsizetype maxBytes)
{
    return QStringLiteral("Имя длиннее %1 байт").arg(maxBytes);
}
inline QString nameTaken()
{
    return QStringLiteral("Имя уже носит файл или папка, которые остаются на месте");
}
inline QString nameTakenByLaterFile(qsizetype line)
{
    return QStringLiteral("Имя ещё носит файл строки %1: его очередь позже").arg(line);
}

inline QString letterCaseNotTaken()
{
    return QStringLiteral("Файловая система оставила прежнее написание букв");
}
inline QString leftUnderTemporaryName(const QString &reason, const QString &temporaryName)
{
    return QStringLiteral("%1; файл остался под именем «%2»").arg(reason, temporaryName);
}
// The folder the rename journal goes in could not be made.
inline QString cannotCreateFolder(const QString &path)
{
    return QStringLiteral("Не могу создать папку «%1».").arg(path);
}
// The rename journal is there but cannot be read as one.
inline QString journalDamaged(const QString &path)
{
    return QStringLiteral("Журнал переименования повреждён: %1").arg(path);
}
// A regular expression of the replace command that does not compile: PCRE2's reason and
// the offset in the expression where it found the fault.
inline QString invalidExpression(qsizetype offset, const QString &reason)
{
    return QStringLiteral("Ошибка в выражении, позиция %1: %2").arg(offset).arg(reason);
}
// An expression whose matching ran away (catastrophic backtracking, PCRE2's match limit)
// on the 1-based line.
inline QString expressionRanAway(qsizetype line)
{
    return QStringLiteral("Выражение слишком сложное: поиск остановлен на строке %1. Ничего не "
                          "изменено.")
        .arg(line);
}
// An expression that matches so slowly that replacing in every line would take too long.
inline QString expressionTooSlow()
{
    return QStringLiteral("Выражение слишком сложное: поиск идёт слишком долго и остановлен. "
                          "Ничего не изменено.");
}
} // namespace Messages
