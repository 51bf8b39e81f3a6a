#include "translations/programtranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

bool ProgramTranslations::loadProgramTexts(QTranslator &translator, Language language)
{
    // qt_add_translations builds each .ts file into a .qm file under this prefix.
    return translator.load(QStringLiteral(":/i18n/kolvane_") + languageCode(language));
}

void ProgramTranslations::use(Language language)
{
    if (m_language == language)
        return;
    QCoreApplication::removeTranslator(&m_program);
    QCoreApplication::removeTranslator(&m_platform);
    // A translator that fails to load is left empty, and the texts stay the sources'.
    if (loadProgramTexts(m_program, language))
        QCoreApplication::installTranslator(&m_program);
    if (language != Language::English &&
        m_platform.load(QStringLiteral("qtbase_") + languageCode(language),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&m_platform);
    m_language = language;
}
