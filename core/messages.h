#pragma once

#include "core/userdialogs.h"

#include <QString>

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
inline QString renameDone()
{
    return QStringLiteral("Переименование успешно завершено!");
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
// A names text file refused by the rules that keep the program responsive.
inline QString namesFileNotRegular(const QString &path, const QString &kind)
{
    return QStringLiteral("Файл «%1» не является обычным файлом: %2.").arg(path, kind);
}
inline QString namesFileTooLarge(const QString &path)
{
    return QStringLiteral("Файл «%1» слишком велик: имена читаются только из файлов "
                          "размером до 32 МБ.")
        .arg(path);
}
inline QString namesFileHasNul(const QString &path)
{
    return QStringLiteral("Файл «%1» не похож на текстовый: в нём есть нулевые символы.").arg(path);
}
inline QString namesFileLineTooLong(const QString &path, qsizetype line)
{
    return QStringLiteral("В файле «%1» строка %2 длиннее 4096 символов.").arg(path).arg(line);
}
} // namespace Messages
