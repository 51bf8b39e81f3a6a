#pragma once

#include "core/base/pairlist.h"
#include "core/listing/listedfile.h"
#include "core/listing/listedfolders.h"
#include "core/rename/renamepreflight.h"

#include <QList>
#include <QStringList>

#include <vector>

// Every pair of a rename batch whose name changes, as the question's list shows them: the
// file's shown name, the name the batch writes (writtenname.h) and, for a pair the pass
// will refuse, why (refusalReason). A view over the batch's own lists, which must outlive
// it: only which lines change is kept, found when the list is first read, so a question
// that is never asked for its list costs nothing more.
class RenamePairList : public PairList {
public:
    // names are the name lines as they stand in the editor; refused comes from the
    // pre-flight, in line order. Where folders holds several folders, each file goes by its
    // path below the chosen one.
    RenamePairList(const QList<ListedFile> &files, const QStringList &names,
                   const QList<RefusedPair> &refused, const ListedFolders &folders = {});

    qsizetype size() const override;
    qsizetype line(qsizetype row) const override;
    QString oldName(qsizetype row) const override;
    QString newName(qsizetype row) const override;
    QString refusal(qsizetype row) const override;
    qsizetype refusedCount() const override;
    qsizetype refusedRow(qsizetype refused) const override;

private:
    void findRows() const;

    const QList<ListedFile> &m_files;
    const QStringList &m_names;
    const QList<RefusedPair> &m_refused;
    ListedFolders m_folders;
    mutable bool m_found = false;
    mutable std::vector<qsizetype> m_lines;       // each row's line
    mutable std::vector<qsizetype> m_refusalOf;   // each row's refused pair, or -1
    mutable std::vector<qsizetype> m_refusedRows; // each refused pair's row
};
