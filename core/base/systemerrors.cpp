#include "core/base/systemerrors.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstring>

namespace {

// The numbers a rename, a journal write or a directory read meets in practice. Each text
// says what the number means where the program meets it, without the system's wording; it
// is the source text of its translation.
const char *ownText(int error)
{
    switch (error) {
    case EEXIST:
        return QT_TRANSLATE_NOOP("SystemErrors", "Файл или папка с таким именем уже есть");
    case EACCES:
        return QT_TRANSLATE_NOOP("SystemErrors", "Нет прав доступа");
    case EPERM:
        return QT_TRANSLATE_NOOP("SystemErrors", "Действие не разрешено");
    case EROFS:
        return QT_TRANSLATE_NOOP("SystemErrors", "Файловая система доступна только для чтения");
    case ENOSPC:
        return QT_TRANSLATE_NOOP("SystemErrors", "На диске не осталось места");
    case EDQUOT:
        return QT_TRANSLATE_NOOP("SystemErrors", "Превышена дисковая квота");
    case ENOENT:
        return QT_TRANSLATE_NOOP("SystemErrors", "Нет такого файла или папки");
    case ENOTDIR:
        return QT_TRANSLATE_NOOP("SystemErrors", "Часть пути не является папкой");
    case EISDIR:
        return QT_TRANSLATE_NOOP("SystemErrors", "Это папка");
    case ENAMETOOLONG:
        return QT_TRANSLATE_NOOP("SystemErrors", "Слишком длинное имя");
    case EIO:
        return QT_TRANSLATE_NOOP("SystemErrors", "Ошибка ввода-вывода");
    case EXDEV:
        return QT_TRANSLATE_NOOP("SystemErrors",
                                 "Файл нельзя перенести на другую файловую систему");
    case EBUSY:
        return QT_TRANSLATE_NOOP("SystemErrors", "Файл или устройство занято");
    case ELOOP:
        return QT_TRANSLATE_NOOP("SystemErrors", "Слишком много символических ссылок в пути");
    case EINVAL:
        return QT_TRANSLATE_NOOP("SystemErrors", "Недопустимое имя или действие");
    case EMLINK:
        return QT_TRANSLATE_NOOP("SystemErrors", "Слишком много ссылок на файл или папку");
    default:
        return nullptr;
    }
}

} // namespace

QString systemErrorText(int error)
{
    if (const char *text = ownText(error))
        return QCoreApplication::translate("SystemErrors", text);
    // strerror_r, not strerror: tags are read on several threads at once. The GNU form
    // returns the text, which need not be in the buffer.
    char buffer[256] = {};
    const char *text = ::strerror_r(error, buffer, sizeof buffer);
    return QString::fromLocal8Bit(text);
}
