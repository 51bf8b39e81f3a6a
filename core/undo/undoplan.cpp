#include "core/undo/undoplan.h"

#include <QString>
#include <QUtf8StringView>

#include <cerrno>

namespace {

// The same name, or the same where a file system ignores case: only the pairs next to
// each other in a journal are compared so, where another batch's order put them.
bool sameName(const QByteArray &a, const QByteArray &b)
{
    return a == b || isCaseOnlyChange(a, b);
}

} // namespace

bool opensRotation(const RenameJournal::Pair &pair, const RenameJournal::Pair *before)
{
    return before && !pair.temporaryName.isEmpty() && sameName(before->oldName, pair.newName);
}

QList<qsizetype> rotationOf(const QList<RenameJournal::Pair> &pairs, qsizetype opener)
{
    // Back from the opener: each pair's old name is the new name of the one after it, up to
    // the one whose new name is the opener's old name.
    QList<qsizetype> rotation;
    const RenameJournal::Pair &first = pairs.at(opener);
    const QByteArray *expected = &first.newName;
    for (qsizetype j = opener - 1; j >= 0 && sameName(pairs.at(j).oldName, *expected); --j) {
        rotation.prepend(j);
        if (sameName(pairs.at(j).newName, first.oldName))
            return rotation;
        expected = &pairs.at(j).newName;
    }
    return {};
}

UndoStep planUndo(const RenameJournal::Pair &pair, const QSet<QByteArray> &names,
                  const RenameJournal::Pair *before)
{
    using Outcome = RenameJournal::PairOutcome;
    // A file under the pair's temporary name is back on its way, whatever the outcome said:
    // a letter-case change that failed may have been unable to undo its first step. Its old
    // name may still be another file's of its rotation, which gives it up in time.
    if (!pair.temporaryName.isEmpty() && names.contains(pair.temporaryName)) {
        if (names.contains(pair.oldName))
            return {UndoStep::Kind::Wait, pair.temporaryName, pair.oldName, {}, {}, 0};
        return {UndoStep::Kind::Rename, pair.temporaryName, pair.oldName, {}, {}, 0};
    }
    if (pair.outcome == Outcome::Failed)
        return {};
    const bool hasNew = names.contains(pair.newName);
    const bool hasOld = names.contains(pair.oldName);
    if (hasNew && !hasOld) {
        const QByteArray temporary =
            isCaseOnlyChange(pair.oldName, pair.newName) ? pair.temporaryName : QByteArray();
        return {UndoStep::Kind::Rename, pair.newName, pair.oldName, {}, temporary, 0};
    }
    // Both names there: a rotation's opener done, whose old name the file renamed before
    // it holds until its own undo.
    if (hasNew && hasOld && opensRotation(pair, before) &&
        (pair.outcome == Outcome::Done || before->outcome == Outcome::Done))
        return {UndoStep::Kind::Aside, pair.newName, pair.temporaryName, {}, {}, 0};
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
