#pragma once

#include <QString>

// The letter case commands. Letters change by Unicode case, whatever the user's locale,
// so Cyrillic and Latin change alike; a trailing ".mp3", in any case, stays as it is.
enum class LetterCase {
    Upper,    // ВСЕ ПРОПИСНЫЕ
    Lower,    // все строчные
    Sentence, // the first letter of the line capital, every other small
    Title,    // the first letter of every word capital, every other small
};

// The line in that case. In title case a word begins at the start of the line and after a
// blank, "(", "[", "«", a quotation mark or "/"; any other character (an apostrophe, a
// hyphen, a digit, a dot) keeps the word going, so "don't", "1-й" and "rock-n-roll" give
// "Don't", "1-й" and "Rock-n-roll".
QString withLetterCase(const QString &line, LetterCase letterCase);
