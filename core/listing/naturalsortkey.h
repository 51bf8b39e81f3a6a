#pragma once

#include <QString>
#include <QStringView>

#include <vector>

// Appends the sort key of a name to keys, for the file list's natural order: memcmp on two
// keys (a shorter key that is the start of a longer one first) orders the names
//  - by their code units after case folding, ё folded to е, so letter case does not count
//    and Cyrillic sorts as in a Russian dictionary;
//  - but each run of the digits 0 to 9 by its value: "2.mp3" before "10.mp3", "Глава 9"
//    before "Глава 10";
//  - names equal so far by their leading zeros, run by run: "2" before "02".
// Names equal but for letter case get equal keys; the caller breaks those ties.
void appendNaturalSortKey(std::vector<char> &keys, QStringView name);
