/*
 * Keeps the chosen folder's path once and the other folders as rows below it, joining the two when
 * a path is asked for. Row 0 has an empty path and shown text, which the lookups take as the
 * chosen folder itself. Rows are only appended, so a number from add() keeps its meaning.
 */
#include "core/listing/listedfolders.h"

#include "core/base/pathjoin.h"
#include "core/listing/folderpath.h"

ListedFolders::ListedFolders(QByteArray chosen, QString chosenName)
    : m_chosen(std::move(chosen)), m_chosenName(std::move(chosenName))
{
    if (m_chosenName.isEmpty())
        m_chosenName = shownFileName(folderName(m_chosen));
    m_rows.append(ListedFolder{});
}

qsizetype ListedFolders::add(ListedFolder folder)
{
    m_rows.append(std::move(folder));
    return m_rows.size() - 1;
}

QByteArray ListedFolders::pathOf(qsizetype row) const
{
    // The row must lie inside the table, as at() requires.
    const QByteArray &below = m_rows.at(row).path;
    return below.isEmpty() ? m_chosen : joinPath(m_chosen, below);
}

QString ListedFolders::nameOf(qsizetype row) const
{
    const QString &shown = m_rows.at(row).shown;
    if (shown.isEmpty())
        return m_chosenName;
    // Without a separator lastIndexOf gives -1, so the cut starts at 0: "Кино/1988" gives "1988",
    // "Кино" stays whole.
    return shown.sliced(shown.lastIndexOf(u'/') + 1);
}

QString ListedFolders::shownPathOf(const ListedFile &file) const
{
    const QString &folder =
        file.folder < quint32(m_rows.size()) ? m_rows.at(file.folder).shown : QString();
    if (folder.isEmpty())
        return file.shown();
    return folder + u'/' + file.shown();
}

QList<QByteArray> ListedFolders::paths() const
{
    QList<QByteArray> all;
    all.reserve(m_rows.size());
    for (qsizetype row = 0; row < m_rows.size(); ++row)
        all.append(pathOf(row));
    return all;
}

QByteArray ListedFolders::placeOf(const ListedFile &file) const
{
    // A row outside the table gives the bare name, so at() below is never reached with one.
    if (file.folder == 0 || file.folder >= quint32(m_rows.size()))
        return file.name;
    return placeOf(m_rows.at(file.folder).path, file.name);
}

QByteArray ListedFolders::placeOf(QByteArrayView folder, QByteArrayView name)
{
    if (folder.isEmpty())
        return name.toByteArray();
    QByteArray place;
    place.reserve(folder.size() + 1 + name.size());
    place.append(folder).append('/').append(name);
    return place;
}
