#include "core/batchrename.h"

#include "core/messages.h"
#include "core/namelines.h"
#include "core/renamepreview.h"
#include "core/saferename.h"
#include "core/trim.h"
#include "core/userdialogs.h"
#include "core/worklists.h"

#include <QSet>

namespace {

// Trims every name in place, up to and including the first one left empty. Returns the
// index of that empty name, or -1 when every name holds something.
qsizetype trimUpToFirstEmpty(QStringList &names)
{
    for (qsizetype i = 0; i < names.size(); ++i) {
        names[i] = trimControl(names.at(i));
        if (names.at(i).isEmpty())
            return i;
    }
    return -1;
}

// Exact comparison: names that differ only in letter case are different names.
bool hasRepeats(const QStringList &names)
{
    QSet<QString> seen;
    seen.reserve(names.size());
    for (const QString &name : names) {
        if (seen.contains(name))
            return true;
        seen.insert(name);
    }
    return false;
}

} // namespace

void renameBatch(WorkLists &lists, UserDialogs &dialogs)
{
    // Read once, before the question: the preview shows this very batch, and nothing
    // changes until the user has confirmed it.
    const QStringList files = lists.files();
    const QString original = lists.namesText();
    NameLines names = NameLines::fromText(original);
    const QString directory = lists.currentDirectory();
    if (!dialogs.confirm(Messages::confirmRename(), renamePreview(directory, files, names.lines)))
        return;

    const qsizetype n = names.lines.size();
    if (n == 0 || n != files.size()) {
        dialogs.error(Messages::countMismatch());
        return;
    }

    const qsizetype firstEmpty = trimUpToFirstEmpty(names.lines);
    const QString trimmed = names.toText();
    if (trimmed != original)
        lists.setNamesText(trimmed);
    if (firstEmpty >= 0) {
        dialogs.error(Messages::emptyName());
        return;
    }
    if (hasRepeats(names.lines)) {
        dialogs.error(Messages::repeatedName());
        return;
    }

    dialogs.progress(0, n);
    for (qsizetype j = 0; j < n; ++j) {
        const QString &oldName = files.at(j);
        const QString &newName = names.lines.at(j);
        if (oldName != newName && !renameWithoutReplacing(directory, oldName, newName))
            dialogs.error(Messages::renameFailed());
        dialogs.progress(j + 1, n);
    }

    lists.refreshFiles();
    dialogs.information(Messages::renameDone());
}
