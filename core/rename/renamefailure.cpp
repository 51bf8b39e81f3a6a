/*
 * Builds the three-line text on one failed rename.
 */
#include "core/rename/renamefailure.h"

QString RenameFailure::informative(const QString &oldName, const QString &newName,
                                   const Failure &failure)
{
    // One arg() call for all three, so "%2" within a file name stays literal.
    return QStringLiteral("Файл: %1\nНовое имя: %2\nПричина: %3")
        .arg(oldName, newName, failure.reason);
}
