#pragma once

#include <QString>

// Russian, Ukrainian and Belarusian letters in Latin ones by the BGN/PCGN romanization
// (Russian 1947, Ukrainian 2019, Belarusian 1979) written without its diacritics and
// apostrophes: "Кино - Группа крови" gives "Kino - Gruppa krovi", "Щука" "Shchuka"; ъ, ь
// and the apostrophe between letters go; ё is "yo" ("Ёжик" gives "Yozhik"), after ж, ч, ш
// and щ "o". A line that holds і, ї, є or ґ is read as Ukrainian, one that holds ў (or і
// beside ы, э or ё) as Belarusian, any other as Russian. A capital that becomes two or more
// letters is written "Zh" before a small letter and "ZH" in a word of capitals. Letters
// of other scripts stay as they are.
QString transliterated(const QString &line);
