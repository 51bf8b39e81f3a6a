#pragma once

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
} // namespace Messages
