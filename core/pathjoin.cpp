/*
 * Joins directory and name without doubling a trailing slash; "" gives "/name".
 */
#include "core/pathjoin.h"

QString joinPath(const QString &directory, const QString &name)
{
    return directory.endsWith(QLatin1Char('/')) ? directory + name
                                                : directory + QLatin1Char('/') + name;
}
