#include "core/listing/listedfile.h"

QString shownFileName(QByteArrayView name, CodePage page)
{
    return decodeWithCodePage(name, page);
}

void showEightBitNames(QList<ListedFile> &files, CodePage page)
{
    CodePageDetector detector;
    bool any = false;
    for (const ListedFile &file : std::as_const(files)) {
        if (file.shown.isNull() && isEightBitText(file.name)) {
            any = true;
            if (page == CodePage::Auto)
                detector.add(file.name);
        }
    }
    if (!any)
        return;
    const CodePage resolved = resolveCodePage(page, detector);
    for (ListedFile &file : files) {
        if (file.shown.isNull())
            file.shown = shownFileName(file.name, resolved);
    }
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
