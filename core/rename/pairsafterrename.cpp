#include "core/rename/pairsafterrename.h"

#include "core/rename/nameslots.h"

#include <vector>

// The names the pairs' files have now, encoded only here, once the folder has been read
// again: a renamed pair keeps no bytes while it waits for the new listing.
QStringList pairedLinesAfterRename(const QList<PairAfterRename> &pairs,
                                   const QList<ListedFile> &listing)
{
    std::vector<QByteArray> names;
    names.reserve(size_t(pairs.size()));
    for (const PairAfterRename &pair : pairs)
        names.push_back(pair.renamed ? pair.line.toUtf8() : pair.oldName);
    // Renames never replace a file, so no two pairs end under the same name.
    NameSlots pairOf(names);
    for (qsizetype i = 0; i < pairs.size(); ++i)
        pairOf.add(i);
    QStringList lines;
    lines.reserve(listing.size());
    for (const ListedFile &file : listing) {
        const qsizetype i = pairOf.lineOf(file.name);
        lines.append(i >= 0 ? pairs.at(i).line : file.shown);
    }
    return lines;
}
