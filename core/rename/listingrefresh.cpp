#include "core/rename/listingrefresh.h"

#include "core/base/messages.h"
#include "core/base/userdialogs.h"
#include "core/listing/worklists.h"
#include "core/rename/pairsafterchange.h"

void refreshListing(WorkLists &lists, UserDialogs &dialogs, const platform::FolderChanges &changes,
                    RefreshHint hint)
{
    NameLines names = lists.nameLines();
    const bool trailingBreak = names.trailingBreak;
    const qsizetype lineCount = names.lines.size();
    // Only the names of the listing before are kept while the folder is read again: the
    // listing itself goes, so that a large folder is not held twice.
    FilesBeforeChange before =
        FilesBeforeChange::of(lists.listedFiles(), std::move(names.lines), lists.listedFolders());
    names = {};
    lists.refreshFiles();
    LinesAfterChange after =
        pairedLinesAfterChange(before, changes, lists.listedFiles(), lists.listedFolders());
    const bool paired = !before.lines.isEmpty();
    if (paired && after.lines != before.lines) {
        const bool breakAfter = trailingBreak && !after.lines.isEmpty();
        lists.setNameLines({std::move(after.lines), breakAfter});
    }

    const bool changed = after.appeared + after.left + after.renamed > 0;
    if (changed)
        dialogs.hint(Messages::listingFollowed(after.appeared, after.left, after.renamed,
                                               !paired && lineCount > 0));
    else if (hint == RefreshHint::AlsoNoChange)
        dialogs.hint(Messages::listingUnchanged());
}
