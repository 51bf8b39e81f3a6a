#include "core/rename/pairsafterrename.h"

#include "core/rename/nameslots.h"

namespace {

// The names the pairs' files have now, line by line: a renamed file's name is encoded only
// here, once the folder has been read again.
class CurrentNames {
public:
    explicit CurrentNames(const PairsAfterRename &pairs) : m_pairs(pairs) {}

    // The next line's name, with its folder's path below the chosen folder where the
    // listing held the folders below (ListedFolders::placeOf); lines are asked for in order.
    QByteArray next()
    {
        const qsizetype i = m_line++;
        QByteArray name = m_pairs.renamed[size_t(i)] ? m_pairs.lines.at(i).toUtf8()
                                                     : m_pairs.keptNames.at(m_kept++);
        if (m_pairs.folderOf.empty())
            return name;
        const quint32 row = m_pairs.folderOf[size_t(i)];
        return row < quint32(m_pairs.folders.size())
                   ? ListedFolders::placeOf(m_pairs.folders.at(row).path, name)
                   : name;
    }

private:
    const PairsAfterRename &m_pairs;
    qsizetype m_line = 0;
    qsizetype m_kept = 0;
};

// Whether name is line in UTF-8, as the rename wrote it: a line of ASCII alone is held to
// the bytes as they stand, without encoding it (one name a line of a large folder).
bool isWrittenAs(const QByteArray &name, const QString &line)
{
    if (name.size() == line.size()) {
        qsizetype i = 0;
        for (; i < line.size(); ++i) {
            const char16_t c = line.at(i).unicode();
            if (c >= 0x80)
                break;
            if (char(c) != name.at(i))
                return false;
        }
        if (i == line.size())
            return true;
    }
    return name == line.toUtf8();
}

// Whether a listing of the folder alone lists the files in their pairs' order (below),
// each file's bytes held to its pair's without a string of its own: a file below the
// folder is not of its place.
bool listedInPairOrderAlone(const PairsAfterRename &pairs, const QList<ListedFile> &listing)
{
    qsizetype kept = 0;
    for (qsizetype i = 0; i < listing.size(); ++i) {
        const ListedFile &file = listing.at(i);
        if (file.folder != 0)
            return false;
        if (pairs.renamed[size_t(i)] ? !isWrittenAs(file.name, pairs.lines.at(i))
                                     : file.name != pairs.keptNames.at(kept++))
            return false;
    }
    return true;
}

// Mostly the folder lists its files in the order of their pairs, as running numbers at the
// start of the names keep it: then each line stays where it is, and no table of a million
// names is built to find that out. Empty where some file is not the one of its place.
bool listedInPairOrder(const PairsAfterRename &pairs, const QList<ListedFile> &listing,
                       const ListedFolders &folders)
{
    if (listing.size() != pairs.lines.size() || listing.isEmpty())
        return false;
    if (pairs.folderOf.empty())
        return listedInPairOrderAlone(pairs, listing);
    CurrentNames names(pairs);
    for (const ListedFile &file : listing) {
        if (folders.placeOf(file) != names.next())
            return false;
    }
    return true;
}

} // namespace

QStringList pairedLinesAfterRename(const PairsAfterRename &pairs, const QList<ListedFile> &listing,
                                   const ListedFolders &folders)
{
    if (listedInPairOrder(pairs, listing, folders))
        return pairs.lines;
    PackedNames names;
    names.reserve(pairs.lines.size());
    CurrentNames current(pairs);
    for (qsizetype i = 0; i < pairs.lines.size(); ++i)
        names.append(current.next());
    // Renames never replace a file, so no two pairs end under the same name.
    NameSlots pairOf(names);
    for (qsizetype i = 0; i < pairs.lines.size(); ++i)
        pairOf.add(i);
    QStringList lines;
    lines.reserve(listing.size());
    for (const ListedFile &file : listing) {
        const qsizetype i =
            file.folder == 0 ? pairOf.lineOf(file.name) : pairOf.lineOf(folders.placeOf(file));
        lines.append(i >= 0 ? pairs.lines.at(i) : file.shown());
    }
    return lines;
}
