#include "core/listing/folderpath.h"

#include "core/listing/listedfile.h"

#include <QDir>
#include <QUrl>

QString shownFolderPath(QByteArrayView path, CodePage page)
{
    QString shown;
    shown.reserve(path.size());
    qsizetype from = 0;
    while (from <= path.size()) {
        qsizetype to = path.indexOf('/', from);
        if (to < 0)
            to = path.size();
        if (to > from)
            shown += shownFileName(path.sliced(from, to - from), page);
        if (to < path.size())
            shown += QLatin1Char('/');
        from = to + 1;
    }
    return shown;
}

QByteArray cleanFolderPath(QByteArrayView path)
{
    // Latin-1 maps every byte to one character and back, and the cleaning only looks at
    // '/' and '.', so QDir::cleanPath does the work on the bytes unchanged.
    return QDir::cleanPath(QString::fromLatin1(path)).toLatin1();
}

QByteArray parentFolderPath(QByteArrayView path)
{
    if (path.endsWith('/'))
        return {};
    const qsizetype cut = path.lastIndexOf('/');
    if (cut < 0)
        return {};
    // The root keeps its separator ("/"), every other folder loses it.
    return path.first(cut == path.indexOf('/') ? cut + 1 : cut).toByteArray();
}

QByteArray folderName(QByteArrayView path)
{
    if (path.endsWith('/'))
        return path.toByteArray();
    return path.sliced(path.lastIndexOf('/') + 1).toByteArray();
}

QByteArray localPathOf(const QUrl &url)
{
    return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
}
