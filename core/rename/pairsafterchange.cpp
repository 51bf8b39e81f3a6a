#include "core/rename/pairsafterchange.h"

#include "core/rename/nameslots.h"

#include <QHash>

namespace {

// Where each file of the listing before is now, by the renames the watch saw: the files
// under their old names in the table, those another program moved under their new ones.
class FilesNow {
public:
    explicit FilesNow(const PackedNames &names) : m_byOldName(names)
    {
        for (qsizetype i = 0; i < names.size(); ++i)
            m_byOldName.add(i);
        m_movedAway.resize(size_t(names.size()), false);
    }

    void follow(const platform::FolderChanges &changes)
    {
        if (changes.overflowed)
            return;
        for (const platform::FolderChange &change : changes.changes) {
            if (change.kind != platform::FolderChange::Kind::Renamed)
                continue;
            const QByteArray from = ListedFolders::placeOf(change.oldFolder, change.oldName);
            const QByteArray to = ListedFolders::placeOf(change.folder, change.name);
            if (change.directory) {
                // Every file below it is where it was, under the folder's new path.
                m_movedFolders.append({from + '/', to + '/'});
                continue;
            }
            const qsizetype moved = take(from);
            if (moved < 0)
                continue; // a file of no pair, most often a temporary one
            // The rename replaced what had the name, which is gone with it.
            (void)take(to);
            m_byNewName.insert(to, moved);
        }
    }

    // The file of the listing before that is at the place now, or -1. The watch told what
    // happened within a folder by the path the folder had when it was first watched, so the
    // place is followed back through the folders renamed since.
    qsizetype fileAt(QByteArrayView place) const
    {
        QByteArray before = place.toByteArray();
        for (auto folder = m_movedFolders.crbegin(); folder != m_movedFolders.crend(); ++folder) {
            if (before.startsWith(folder->second))
                before = folder->first + before.sliced(folder->second.size());
        }
        if (!m_byNewName.isEmpty()) {
            const auto moved = m_byNewName.constFind(before);
            if (moved != m_byNewName.constEnd())
                return moved.value();
        }
        const qsizetype file = m_byOldName.lineOf(before);
        return file >= 0 && !m_movedAway[size_t(file)] ? file : -1;
    }

    bool hasMoves() const { return !m_byNewName.isEmpty() || !m_movedFolders.isEmpty(); }

private:
    // The file that has the name now, which no longer has it.
    qsizetype take(const QByteArray &name)
    {
        if (const auto moved = m_byNewName.constFind(name); moved != m_byNewName.constEnd()) {
            const qsizetype file = moved.value();
            m_byNewName.erase(moved);
            return file;
        }
        const qsizetype file = m_byOldName.lineOf(name);
        if (file < 0 || m_movedAway[size_t(file)])
            return -1;
        m_movedAway[size_t(file)] = true;
        return file;
    }

    NameSlots m_byOldName;
    std::vector<bool> m_movedAway;
    QHash<QByteArray, qsizetype> m_byNewName;
    // Folders renamed, in order: their paths before and after, each with a "/" at its end.
    QList<std::pair<QByteArray, QByteArray>> m_movedFolders;
};

// The place of a listed file: its name alone where the listing holds one folder.
class Places {
public:
    explicit Places(const ListedFolders &folders) : m_folders(folders) {}
    QByteArrayView of(const ListedFile &file)
    {
        if (file.folder == 0 || file.folder >= quint32(m_folders.size()))
            return file.name;
        m_place = m_folders.placeOf(file);
        return m_place;
    }

private:
    const ListedFolders &m_folders;
    QByteArray m_place;
};

// Mostly nothing listed has changed (a file of another kind came or went, a folder): then
// the lines stay as they are without a table of every name.
bool listedAsBefore(const PackedNames &names, const QList<ListedFile> &listing,
                    const ListedFolders &folders)
{
    if (listing.size() != names.size())
        return false;
    Places places(folders);
    for (qsizetype i = 0; i < listing.size(); ++i) {
        if (places.of(listing.at(i)) != names.at(i))
            return false;
    }
    return true;
}

} // namespace

FilesBeforeChange FilesBeforeChange::of(const QList<ListedFile> &files, QStringList lines,
                                        const ListedFolders &folders)
{
    FilesBeforeChange before;
    const bool paired = !lines.isEmpty() && lines.size() == files.size();
    before.names.reserve(files.size());
    for (qsizetype i = 0; i < files.size(); ++i) {
        const ListedFile &file = files.at(i);
        const bool below = file.folder > 0 && file.folder < quint32(folders.size());
        before.names.append(below ? QByteArrayView(folders.at(file.folder).path) : QByteArrayView(),
                            file.name);
        if (paired && !file.ownText.isNull())
            before.ownTexts.insert(i, file.ownText.text());
    }
    if (paired)
        before.lines = std::move(lines);
    return before;
}

bool FilesBeforeChange::lineShowsOwnName(qsizetype i) const
{
    const QString &line = lines.at(i);
    if (const auto own = ownTexts.constFind(i); own != ownTexts.constEnd())
        return line == own.value();
    // The name without its folder's path.
    const QByteArrayView place = names.at(i);
    return line == QString::fromUtf8(place.sliced(place.lastIndexOf('/') + 1));
}

LinesAfterChange pairedLinesAfterChange(const FilesBeforeChange &before,
                                        const platform::FolderChanges &changes,
                                        const QList<ListedFile> &listing,
                                        const ListedFolders &folders)
{
    LinesAfterChange after;
    const bool paired = !before.lines.isEmpty();
    FilesNow files(before.names);
    files.follow(changes);
    if (!files.hasMoves() && listedAsBefore(before.names, listing, folders)) {
        after.lines = before.lines;
        return after;
    }
    if (paired)
        after.lines.reserve(listing.size());
    qsizetype kept = 0;
    Places places(folders);
    for (const ListedFile &file : listing) {
        const QByteArrayView place = places.of(file);
        const qsizetype i = files.fileAt(place);
        if (i < 0) {
            ++after.appeared;
            if (paired)
                after.lines.append(file.shown());
            continue;
        }
        ++kept;
        const bool renamed = before.names.at(i) != place;
        after.renamed += renamed;
        if (paired)
            after.lines.append(renamed && before.lineShowsOwnName(i) ? file.shown()
                                                                     : before.lines.at(i));
    }
    after.left = before.names.size() - kept;
    return after;
}
