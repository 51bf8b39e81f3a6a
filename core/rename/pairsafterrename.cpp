#include "core/rename/pairsafterrename.h"

#include <QHashFunctions>

#include <vector>

// The pairs are found by a table of the hashes of their names as they are now, one slot per
// pair in a table sized once: a renamed pair's name is encoded for its hash and again
// where a listed file's hash matches it, so no pair keeps bytes of its own meanwhile.
QStringList pairedLinesAfterRename(const QList<PairAfterRename> &pairs,
                                   const QList<ListedFile> &listing)
{
    const auto nameOf = [](const PairAfterRename &pair) {
        return pair.renamed ? pair.line.toUtf8() : pair.oldName;
    };
    size_t tableSize = 16;
    while (tableSize < size_t(pairs.size()) * 2)
        tableSize *= 2;
    const size_t mask = tableSize - 1;
    // Pair index + 1 in each used slot; 0 where free.
    std::vector<qsizetype> table(tableSize, 0);
    std::vector<size_t> hashes(size_t(pairs.size()));
    for (qsizetype i = 0; i < pairs.size(); ++i) {
        const size_t hash = qHash(nameOf(pairs.at(i)));
        hashes[size_t(i)] = hash;
        size_t slot = hash & mask;
        while (table[slot] != 0)
            slot = (slot + 1) & mask;
        table[slot] = i + 1;
    }
    QStringList lines;
    lines.reserve(listing.size());
    for (const ListedFile &file : listing) {
        const size_t hash = qHash(file.name);
        const PairAfterRename *found = nullptr;
        // Renames never replace a file, so no two pairs end under the same name.
        for (size_t slot = hash & mask; table[slot] != 0; slot = (slot + 1) & mask) {
            const qsizetype i = table[slot] - 1;
            if (hashes[size_t(i)] == hash && nameOf(pairs.at(i)) == file.name) {
                found = &pairs.at(i);
                break;
            }
        }
        lines.append(found ? found->line : file.shown);
    }
    return lines;
}
