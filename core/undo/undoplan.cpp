#include "core/undo/undoplan.h"

#include <QString>
#include <QUtf8StringView>

#include <cerrno>

UndoStep planUndo(const RenameJournal::Pair &pair, const QSet<QByteArray> &names)
{
    using Outcome = RenameJournal::PairOutcome;
    // A file under the pair's temporary name is back on its way, whatever the outcome said:
    // a letter-case change that failed may have been unable to undo its first step.
    if (!pair.temporaryName.isEmpty() && names.contains(pair.temporaryName))
        return {UndoStep::Kind::Rename, pair.temporaryName, pair.oldName, {}, {}, 0};
    if (pair.outcome == Outcome::Failed)
        return {};
    const bool hasNew = names.contains(pair.newName);
    const bool hasOld = names.contains(pair.oldName);
    if (hasNew && !hasOld) {
        const QByteArray temporary =
            isCaseOnlyChange(pair.oldName, pair.newName) ? pair.temporaryName : QByteArray();
        return {UndoStep::Kind::Rename, pair.newName, pair.oldName, {}, temporary, 0};
    }
    // Not known to be done: with both names present the rename most likely failed, with
    // none the file was gone before; nothing to take back either way.
    if (pair.outcome != Outcome::Done || (hasOld && !hasNew))
        return {};
    return {UndoStep::Kind::Refuse, pair.newName, pair.oldName, {}, {}, hasOld ? EEXIST : ENOENT};
}

UndoStep planKeep(const RenameJournal::Pair &pair, const QSet<QByteArray> &names)
{
    if (pair.temporaryName.isEmpty() || !names.contains(pair.temporaryName))
        return {};
    return {UndoStep::Kind::Rename, pair.temporaryName, pair.newName, pair.oldName, {}, 0};
}
