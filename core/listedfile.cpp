/*
 * Pairs a file name's bytes with its shown text: bytes are decoded for display, text is encoded as
 * UTF-8.
 */
#include "core/listedfile.h"

#include "core/eightbittext.h"

QString shownFileName(QByteArrayView name)
{
    return decodeEightBit(name);
}

ListedFile listedFileNamed(const QString &name)
{
    return {name.toUtf8(), name};
}

QStringList shownNames(const QList<ListedFile> &files)
{
    QStringList names;
    names.reserve(files.size());
    for (const ListedFile &file : files)
        names.append(file.shown);
    return names;
}
