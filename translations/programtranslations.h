#pragma once

#include "translations/desktoplanguage.h"

#include <QTranslator>

#include <optional>

// The translations the program's texts and Qt's own texts go through, for one language at a
// time, installed in the application. The program's own come from the files built into it:
// English in full, and for Russian, the language of the sources, only the plural forms
// ("1 файл", "2 файла", "5 файлов"), which no single source text can give, so the Russian
// file is loaded as well. Qt's texts (standard buttons, the open dialog, the editors' context
// menus) come from Qt's translations (qtbase_ru); Qt's own sources are English.
class ProgramTranslations {
public:
    ProgramTranslations() = default;
    ProgramTranslations(const ProgramTranslations &) = delete;
    ProgramTranslations &operator=(const ProgramTranslations &) = delete;

    // Installs the language's translations in place of those of the language before. Every
    // widget then gets a LanguageChange event, and the windows put their texts again.
    void use(Language language);
    // The language in use; empty before the first use.
    std::optional<Language> language() const { return m_language; }

    // Loads the program's own translation for language into translator, without installing
    // it: the command line answers --help before the application object, which holds the
    // installed ones, exists.
    static bool loadProgramTexts(QTranslator &translator, Language language);

private:
    QTranslator m_program;
    QTranslator m_platform;
    std::optional<Language> m_language;
};
