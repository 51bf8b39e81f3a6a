/*
 * Puts a failed rename into three lines of translated text for the user.
 */
#include "core/rename/renamefailure.h"

#include <QCoreApplication>

QString RenameFailure::informative(const QString &oldName, const QString &newName,
                                   const Failure &failure)
{
    // One arg call fills all three places at once, so a "%2" within a file name stays as it is.
    return QCoreApplication::translate("Rename", "Файл: %1\nНовое имя: %2\nПричина: %3")
        .arg(oldName, newName, failure.reason);
}
