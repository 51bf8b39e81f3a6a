#include "directoryscan.h"

#include <QCollator>
#include <QDir>

#include <algorithm>

namespace {

// Ties (names equal but for letter case) fall back to code points, so the order never
// depends on the order the directory happened to list them in.
void sortIgnoringCase(QStringList &names)
{
    QCollator collator;
    if (collator.locale().language() == QLocale::C) {
        // The C locale's collator compares code points and ignores the case setting.
        std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
            const int c = a.compare(b, Qt::CaseInsensitive);
            return c != 0 ? c < 0 : a < b;
        });
        return;
    }
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // One sort key per name: far cheaper than a full collation per comparison.
    std::vector<std::pair<QCollatorSortKey, qsizetype>> keys;
    keys.reserve(names.size());
    for (qsizetype i = 0; i < names.size(); ++i)
        keys.emplace_back(collator.sortKey(names.at(i)), i);
    std::sort(keys.begin(), keys.end(), [&](const auto &a, const auto &b) {
        const int c = a.first.compare(b.first);
        return c != 0 ? c < 0 : names.at(a.second) < names.at(b.second);
    });
    QStringList sorted;
    sorted.reserve(names.size());
    for (const auto &key : keys)
        sorted.append(names.at(key.second));
    names.swap(sorted);
}

} // namespace

QStringList scanMp3Files(const QString &directory)
{
    QDir dir(directory);
    dir.setNameFilters({QStringLiteral("*.mp3")});
    // Name filters match without regard to case unless told otherwise; leaving out
    // QDir::Hidden and QDir::System drops dot files and broken links.
    dir.setFilter(QDir::Files | QDir::NoDotAndDotDot);
    // Unsorted here: QDir would sort with a full locale-aware comparison per pair.
    dir.setSorting(QDir::Unsorted);
    QStringList names = dir.entryList();
    sortIgnoringCase(names);
    return names;
}
