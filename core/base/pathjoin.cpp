/*
 * Joins text and byte paths alike, checking only the directory's end.
 */
#include "core/base/pathjoin.h"

QString joinPath(const QString &directory, const QString &name)
{
    return directory.endsWith(QLatin1Char('/')) ? directory + name
                                                : directory + QLatin1Char('/') + name;
}

QByteArray joinPath(const QByteArray &directory, const QByteArray &name)
{
    // An empty directory turns "x" into "/x".
    return directory.endsWith('/') ? directory + name : directory + '/' + name;
}
