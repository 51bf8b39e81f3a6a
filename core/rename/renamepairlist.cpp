/*
 * Turns a batch's parallel lists of files, name lines and refused pairs into rows, leaving out the
 * lines that change nothing. Each accessor goes through findRows(), directly or by way of line(),
 * which builds the row tables at the first call; the texts are made anew from the batch's lists
 * each time. Those lists must therefore not change after the first reading, or the rows would
 * point at the wrong lines.
 */
#include "core/rename/renamepairlist.h"

#include "core/names/writtenname.h"

RenamePairList::RenamePairList(const QList<ListedFile> &files, const QStringList &names,
                               const QList<RefusedPair> &refused, const ListedFolders &folders)
    : m_files(files), m_names(names), m_refused(refused), m_folders(folders)
{}

// A line changes where its name, as the batch writes it, is not the file's own (as the
// question counts them), or where the pass will refuse it.
void RenamePairList::findRows() const
{
    if (m_found)
        return;
    // Set before the sizes are compared, so lists of different lengths stay without rows for good.
    m_found = true;
    if (m_files.size() != m_names.size())
        return;
    qsizetype nextRefused = 0;
    for (qsizetype j = 0; j < m_names.size(); ++j) {
        const bool refused = nextRefused < m_refused.size() && m_refused.at(nextRefused).line == j;
        if (!refused) {
            const QString name = writtenName(m_names.at(j));
            if (name.isEmpty() || showsAs(m_files.at(j), name))
                continue;
        }
        // Noted before m_lines grows, while its size is still the number of the row about to be
        // added.
        if (refused)
            m_refusedRows.push_back(qsizetype(m_lines.size()));
        m_refusalOf.push_back(refused ? nextRefused++ : -1);
        m_lines.push_back(j);
    }
}

qsizetype RenamePairList::size() const
{
    findRows();
    return qsizetype(m_lines.size());
}

qsizetype RenamePairList::line(qsizetype row) const
{
    findRows();
    return m_lines.at(size_t(row));
}

QString RenamePairList::oldName(qsizetype row) const
{
    return m_folders.shownPathOf(m_files.at(line(row)));
}

QString RenamePairList::newName(qsizetype row) const
{
    return writtenName(m_names.at(line(row)));
}

QString RenamePairList::refusal(qsizetype row) const
{
    findRows();
    const qsizetype refused = m_refusalOf.at(size_t(row));
    return refused < 0 ? QString() : refusalReason(m_refused.at(refused));
}

qsizetype RenamePairList::refusedCount() const
{
    findRows();
    return qsizetype(m_refusedRows.size());
}

qsizetype RenamePairList::refusedRow(qsizetype refused) const
{
    findRows();
    return m_refusedRows.at(size_t(refused));
}
