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
            const qsizetype moved = take(change.oldName);
            if (moved < 0)
                continue; // a file of no pair, most often a temporary one
            // The rename replaced what had the name, which is gone with it.
            (void)take(change.name);
            m_byNewName.insert(change.name, moved);
        }
    }

    // The file of the listing before that has the name now, or -1.
    qsizetype fileNamed(QByteArrayView name) const
    {
        if (!m_byNewName.isEmpty()) {
            const auto moved = m_byNewName.constFind(name.toByteArray());
            if (moved != m_byNewName.constEnd())
                return moved.value();
        }
        const qsizetype file = m_byOldName.lineOf(name);
        return file >= 0 && !m_movedAway[size_t(file)] ? file : -1;
    }

    bool hasMoves() const { return !m_byNewName.isEmpty(); }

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
};

// Mostly nothing listed has changed (a file of another kind came or went, a folder): then
// the lines stay as they are without a table of every name.
bool listedAsBefore(const PackedNames &names, const QList<ListedFile> &listing)
{
    if (listing.size() != names.size())
        return false;
    for (qsizetype i = 0; i < listing.size(); ++i) {
        if (listing.at(i).name != names.at(i))
            return false;
    }
    return true;
}

} // namespace

FilesBeforeChange FilesBeforeChange::of(const QList<ListedFile> &files, QStringList lines)
{
    FilesBeforeChange before;
    const bool paired = !lines.isEmpty() && lines.size() == files.size();
    before.names.reserve(files.size());
    for (qsizetype i = 0; i < files.size(); ++i) {
        const ListedFile &file = files.at(i);
        before.names.append(file.name);
        if (paired && !file.ownText.isNull())
            before.ownTexts.insert(i, file.ownText);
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
    return line == QString::fromUtf8(names.at(i));
}

LinesAfterChange pairedLinesAfterChange(const FilesBeforeChange &before,
                                        const platform::FolderChanges &changes,
                                        const QList<ListedFile> &listing)
{
    LinesAfterChange after;
    const bool paired = !before.lines.isEmpty();
    FilesNow files(before.names);
    files.follow(changes);
    if (!files.hasMoves() && listedAsBefore(before.names, listing)) {
        after.lines = before.lines;
        return after;
    }
    if (paired)
        after.lines.reserve(listing.size());
    qsizetype kept = 0;
    for (const ListedFile &file : listing) {
        const qsizetype i = files.fileNamed(file.name);
        if (i < 0) {
            ++after.appeared;
            if (paired)
                after.lines.append(file.shown());
            continue;
        }
        ++kept;
        const bool renamed = before.names.at(i) != file.name;
        after.renamed += renamed;
        if (paired)
            after.lines.append(renamed && before.lineShowsOwnName(i) ? file.shown()
                                                                     : before.lines.at(i));
    }
    after.left = before.names.size() - kept;
    return after;
}
