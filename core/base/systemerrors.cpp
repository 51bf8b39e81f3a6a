#include "core/base/systemerrors.h"

#include <cerrno>
#include <cstring>

namespace {

// The numbers a rename, a journal write or a directory read meets in practice. Each text
// says what the number means where the program meets it, without the system's wording.
const char *ownText(int error)
{
    switch (error) {
    case EEXIST:
        return "Файл или папка с таким именем уже есть";
    case EACCES:
        return "Нет прав доступа";
    case EPERM:
        return "Действие не разрешено";
    case EROFS:
        return "Файловая система доступна только для чтения";
    case ENOSPC:
        return "На диске не осталось места";
    case EDQUOT:
        return "Превышена дисковая квота";
    case ENOENT:
        return "Нет такого файла или папки";
    case ENOTDIR:
        return "Часть пути не является папкой";
    case EISDIR:
        return "Это папка";
    case ENAMETOOLONG:
        return "Слишком длинное имя";
    case EIO:
        return "Ошибка ввода-вывода";
    case EXDEV:
        return "Файл нельзя перенести на другую файловую систему";
    case EBUSY:
        return "Файл или устройство занято";
    case ELOOP:
        return "Слишком много символических ссылок в пути";
    case EINVAL:
        return "Недопустимое имя или действие";
    case EMLINK:
        return "Слишком много ссылок на файл или папку";
    default:
        return nullptr;
    }
}

} // namespace

QString systemErrorText(int error)
{
    if (const char *text = ownText(error))
        return QString::fromUtf8(text);
    // strerror_r, not strerror: tags are read on several threads at once. The GNU form
    // returns the text, which need not be in the buffer.
    char buffer[256] = {};
    const char *text = ::strerror_r(error, buffer, sizeof buffer);
    return QString::fromLocal8Bit(text);
}
