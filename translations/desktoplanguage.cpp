#include "translations/desktoplanguage.h"

#include <QList>

#include <optional>

namespace {

// The language part of a locale name or a LANGUAGE entry: "ru" of "ru_RU.UTF-8@euro".
QByteArray languageOf(const QByteArray &name)
{
    qsizetype end = 0;
    while (end < name.size() && name.at(end) != '_' && name.at(end) != '.' && name.at(end) != '@' &&
           name.at(end) != '-')
        ++end;
    return name.first(end).toLower();
}

bool isCLocale(const QByteArray &locale)
{
    const QByteArray language = languageOf(locale);
    return language.isEmpty() || language == "c" || language == "posix";
}

// The language the program speaks for a language it may or may not have: the languages
// nearest to Russian read the Russian texts; English is English; others are not had.
std::optional<Language> spokenFor(const QByteArray &language)
{
    if (language == "ru" || language == "uk" || language == "be")
        return Language::Russian;
    if (language == "en")
        return Language::English;
    return std::nullopt;
}

// The language the locale asks for; under the C or POSIX locale (or none), underCLocale.
Language languageOfLocale(const LocaleVariables &variables, Language underCLocale)
{
    QByteArray locale;
    for (const QByteArray *variable : {&variables.lcAll, &variables.lcMessages, &variables.lang}) {
        if (!variable->isEmpty()) {
            locale = *variable;
            break;
        }
    }
    if (isCLocale(locale))
        return underCLocale;
    for (const QByteArray &entry : variables.language.split(':')) {
        if (const std::optional<Language> spoken = spokenFor(languageOf(entry)))
            return *spoken;
    }
    return spokenFor(languageOf(locale)).value_or(Language::English);
}

} // namespace

LocaleVariables LocaleVariables::ofProcess()
{
    return {qgetenv("LC_ALL"), qgetenv("LC_MESSAGES"), qgetenv("LANG"), qgetenv("LANGUAGE")};
}

Language desktopLanguage(const LocaleVariables &variables)
{
    return languageOfLocale(variables, Language::Russian);
}

Language consoleLanguage(const LocaleVariables &variables)
{
    return languageOfLocale(variables, Language::English);
}

QString languageCode(Language language)
{
    return language == Language::Russian ? QStringLiteral("ru") : QStringLiteral("en");
}
