#include "core/rename/saferename.h"

#include <QString>

bool isUnsafeFileName(const QByteArray &name)
{
    return name.isEmpty() || name == "." || name == ".." || name.contains('/') ||
           name.contains('\\') || name.contains('\0');
}

bool isListableName(const QByteArray &name)
{
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/') &&
           !name.contains('\0');
}

bool isCaseOnlyChange(const QByteArray &oldName, const QByteArray &newName)
{
    return oldName != newName &&
           QString::fromUtf8(oldName).compare(QString::fromUtf8(newName), Qt::CaseInsensitive) == 0;
}
