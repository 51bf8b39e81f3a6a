#pragma once

#include <QByteArray>
#include <QString>

// The languages the program speaks: Russian, the language of its sources, and English.
enum class Language { Russian, English };

// The environment variables that choose the language of a program's messages, as the C
// library reads them.
struct LocaleVariables {
    QByteArray lcAll;
    QByteArray lcMessages;
    QByteArray lang;
    QByteArray language; // LANGUAGE: a list of languages by preference, "de:ru"

    // The variables of this process.
    static LocaleVariables ofProcess();
};

// The language the desktop asks for. The locale is the first of LC_ALL, LC_MESSAGES and
// LANG that is set; under the C or POSIX locale (or none) the program speaks Russian, its
// own language, whatever LANGUAGE says, as gettext ignores LANGUAGE there. Otherwise the
// first language of LANGUAGE that the program has, else the locale's own: Russian for
// Russian, Ukrainian and Belarusian, English for every other.
Language desktopLanguage(const LocaleVariables &variables = LocaleVariables::ofProcess());

// The language of the command-line program: the same rule, but English under the C or POSIX
// locale (or none), which is what servers and scripts mostly run under.
Language consoleLanguage(const LocaleVariables &variables = LocaleVariables::ofProcess());

// The language's code, as the translation files are named: "ru", "en".
QString languageCode(Language language);
