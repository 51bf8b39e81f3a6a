#include "core/names/transliteration.h"

#include <algorithm>
#include <array>

// The tables are written out here rather than taken from ICU's transliterator: Qt does
// not offer it, and ICU's "Cyrillic-Latin" follows ISO 9 with its diacritics, which the
// old players this command is for show as boxes.

namespace {

enum class Language { Russian, Ukrainian, Belarusian };

// Small letters а..я (U+0430..U+044F) and ё (U+0451) by language; "" drops the letter.
// The forms of е, ё, ю, я, є, ї, й that depend on their place are chosen in code.
constexpr std::array<const char *, 32> russian{
    "a", "b", "v", "g", "d", "e",  "zh", "z",  "i",  "y",    "k", "l", "m", "n", "o",  "p",
    "r", "s", "t", "u", "f", "kh", "ts", "ch", "sh", "shch", "",  "y", "",  "e", "yu", "ya"};
constexpr std::array<const char *, 32> ukrainian{
    "a", "b", "v", "h", "d", "e",  "zh", "z",  "y",  "y",    "k", "l", "m", "n", "o",  "p",
    "r", "s", "t", "u", "f", "kh", "ts", "ch", "sh", "shch", "",  "y", "",  "e", "yu", "ya"};
constexpr std::array<const char *, 32> belarusian{
    "a", "b", "v", "h", "d", "e",  "zh", "z",  "i",  "y",    "k", "l", "m", "n", "o",  "p",
    "r", "s", "t", "u", "f", "kh", "ts", "ch", "sh", "shch", "",  "y", "",  "e", "yu", "ya"};

bool isCyrillic(QChar c)
{
    return c.unicode() >= 0x0400 && c.unicode() <= 0x04ff;
}

QChar small(QChar c)
{
    return c.toLower();
}

bool isApostrophe(QChar c)
{
    return c == u'\'' || c == u'\u2019' || c == u'\u02bc';
}

Language languageOf(const QString &line)
{
    bool i = false, ukrainianOnly = false, belarusianOnly = false, notUkrainian = false;
    for (QChar c : line) {
        switch (small(c).unicode()) {
        case u'і':
            i = true;
            break;
        case u'ї':
        case u'є':
        case u'ґ':
            ukrainianOnly = true;
            break;
        case u'ў':
            belarusianOnly = true;
            break;
        case u'ы':
        case u'э':
        case u'ё':
            notUkrainian = true;
            break;
        default:
            break;
        }
    }
    if (belarusianOnly || (i && notUkrainian && !ukrainianOnly))
        return Language::Belarusian;
    if (i || ukrainianOnly)
        return Language::Ukrainian;
    return Language::Russian;
}

// The sounds of the iotated vowels: "ye", "yo", "yu", "ya" at the start of a word and after
// a vowel or a sign; after a consonant Russian writes "e", "yo", "yu", "ya", Belarusian
// "ie", "io", "iu", "ia".
bool afterVowelOrSign(QChar previous)
{
    if (!isCyrillic(previous))
        return !previous.isLetter();
    switch (small(previous).unicode()) {
    case u'а':
    case u'е':
    case u'ё':
    case u'и':
    case u'о':
    case u'у':
    case u'ы':
    case u'э':
    case u'ю':
    case u'я':
    case u'і':
    case u'ї':
    case u'є':
    case u'й':
    case u'ъ':
    case u'ь':
    case u'ў':
        return true;
    default:
        return false;
    }
}

QLatin1StringView smallLatin(QChar c, QChar previous, Language language)
{
    const char16_t s = small(c).unicode();
    const bool wordStart = !previous.isLetter() && !isApostrophe(previous);
    // Ukrainian writes the "y" forms at the start of a word only.
    const bool open = language == Language::Ukrainian ? wordStart : afterVowelOrSign(previous);
    const bool soft = language != Language::Russian;
    switch (s) {
    case u'е':
        if (language == Language::Ukrainian)
            return QLatin1StringView("e");
        return open ? QLatin1StringView("ye")
                    : (soft ? QLatin1StringView("ie") : QLatin1StringView("e"));
    case u'ё': {
        const char16_t p = small(previous).unicode();
        if (p == u'ж' || p == u'ч' || p == u'ш' || p == u'щ')
            return QLatin1StringView("o");
        return open || !soft ? QLatin1StringView("yo") : QLatin1StringView("io");
    }
    case u'ю':
        return open || !soft ? QLatin1StringView("yu") : QLatin1StringView("iu");
    case u'я':
        return open || !soft ? QLatin1StringView("ya") : QLatin1StringView("ia");
    case u'є':
        return wordStart ? QLatin1StringView("ye") : QLatin1StringView("ie");
    case u'ї':
        return wordStart ? QLatin1StringView("yi") : QLatin1StringView("i");
    case u'й':
        return language == Language::Ukrainian && !wordStart ? QLatin1StringView("i")
                                                             : QLatin1StringView("y");
    case u'і':
        return QLatin1StringView("i");
    case u'ґ':
        return QLatin1StringView("g");
    case u'ў':
        return QLatin1StringView("w");
    case u'г':
        // Ukrainian writes "zgh" for зг, so that it is not read as zh.
        if (language == Language::Ukrainian && small(previous) == u'з')
            return QLatin1StringView("gh");
        break;
    default:
        break;
    }
    if (s >= u'а' && s <= u'я') {
        const auto &table = language == Language::Ukrainian    ? ukrainian
                            : language == Language::Belarusian ? belarusian
                                                               : russian;
        return QLatin1StringView(table[s - u'а']);
    }
    return {};
}

} // namespace

QString transliterated(const QString &line)
{
    // A line without Cyrillic is handed back as it is, without a copy.
    if (std::none_of(line.cbegin(), line.cend(), isCyrillic))
        return line;
    const Language language = languageOf(line);
    QString result;
    result.reserve(line.size() + line.size() / 4);
    const QChar none;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        const QChar previous = i > 0 ? line.at(i - 1) : none;
        const QChar next = i + 1 < line.size() ? line.at(i + 1) : none;
        if (!isCyrillic(c)) {
            // The apostrophe of Ukrainian and Belarusian between two letters is not written.
            if (isApostrophe(c) && language != Language::Russian && isCyrillic(previous) &&
                isCyrillic(next))
                continue;
            result += c;
            continue;
        }
        const QLatin1StringView latin = smallLatin(c, previous, language);
        if (latin.isEmpty() && !(c.toLower() == u'ъ' || c.toLower() == u'ь')) {
            result += c; // a Cyrillic letter of another language stays
            continue;
        }
        const qsizetype at = result.size();
        result += latin;
        if (c.isUpper() && !latin.isEmpty()) {
            // "Zh" before a small letter, "ZH" in a word of capitals (and a capital alone
            // between capitals).
            const bool capitals = next.isUpper() || (!next.isLetter() && previous.isUpper());
            for (qsizetype k = at; k < (capitals ? result.size() : at + 1); ++k)
                result[k] = result.at(k).toUpper();
        }
    }
    return result;
}
