/*
 * Fills the caller's translator and registers it; Qt keeps the pointer, so the translator must
 * live as long as its texts are needed.
 */
#include "ui/app/platformtexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

bool installRussianPlatformTexts(QTranslator &translator)
{
    if (!translator.load(QStringLiteral("qtbase_ru"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    return QCoreApplication::installTranslator(&translator);
}
