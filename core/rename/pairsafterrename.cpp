#include "core/rename/pairsafterrename.h"

#include "core/rename/nameslots.h"

namespace {

// The name a pair's file has now.
QByteArray currentName(const PairAfterRename &pair)
{
    return pair.renamed ? pair.line.toUtf8() : pair.oldName;
}

// Mostly the folder lists its files in the order of their pairs, as running numbers at the
// start of the names keep it: then each line stays where it is, and no table of a million
// names is built to find that out. Empty where some file is not the one of its place.
QStringList linesInPairOrder(const QList<PairAfterRename> &pairs, const QList<ListedFile> &listing)
{
    QStringList lines;
    if (listing.size() != pairs.size())
        return lines;
    for (qsizetype i = 0; i < pairs.size(); ++i) {
        if (listing.at(i).name != currentName(pairs.at(i)))
            return {};
    }
    lines.reserve(pairs.size());
    for (const PairAfterRename &pair : pairs)
        lines.append(pair.line);
    return lines;
}

} // namespace

// The names the pairs' files have now, encoded only here, once the folder has been read
// again: a renamed pair keeps no bytes while it waits for the new listing.
QStringList pairedLinesAfterRename(const QList<PairAfterRename> &pairs,
                                   const QList<ListedFile> &listing)
{
    if (QStringList inOrder = linesInPairOrder(pairs, listing); !inOrder.isEmpty())
        return inOrder;
    PackedNames names;
    names.reserve(pairs.size());
    for (const PairAfterRename &pair : pairs)
        names.append(currentName(pair));
    // Renames never replace a file, so no two pairs end under the same name.
    NameSlots pairOf(names);
    for (qsizetype i = 0; i < pairs.size(); ++i)
        pairOf.add(i);
    QStringList lines;
    lines.reserve(listing.size());
    for (const ListedFile &file : listing) {
        const qsizetype i = pairOf.lineOf(file.name);
        lines.append(i >= 0 ? pairs.at(i).line : file.shown());
    }
    return lines;
}
