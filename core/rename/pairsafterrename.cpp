#include "core/rename/pairsafterrename.h"

#include <QHash>

QStringList pairedLinesAfterRename(const QList<PairAfterRename> &pairs,
                                   const QList<ListedFile> &listing)
{
    // The name each file has now, to its pair. Renames never replace a file, so no two
    // pairs end under the same name.
    QHash<QByteArray, qsizetype> pairOf;
    pairOf.reserve(pairs.size());
    for (qsizetype i = 0; i < pairs.size(); ++i) {
        const PairAfterRename &pair = pairs.at(i);
        pairOf.insert(pair.renamed ? pair.newName : pair.oldName, i);
    }
    QStringList lines;
    lines.reserve(listing.size());
    for (const ListedFile &file : listing) {
        const auto found = pairOf.constFind(file.name);
        lines.append(found == pairOf.cend() ? file.shown : pairs.at(found.value()).line);
    }
    return lines;
}
