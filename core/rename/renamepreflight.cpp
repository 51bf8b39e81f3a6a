#include "core/rename/renamepreflight.h"

#include "core/base/messages.h"
#include "core/base/trim.h"
#include "core/rename/renamecontext.h"
#include "core/rename/saferename.h"

#include <QHash>
#include <QSet>

namespace {

// NAME_MAX of the file systems the program meets.
constexpr qsizetype maxFileNameBytes = 255;

} // namespace

QList<RefusedPair> refusedPairs(const QList<ListedFile> &files, const QStringList &names,
                                RenameContext &context)
{
    QList<RefusedPair> refused;
    if (files.size() != names.size())
        return refused;
    const bool folderRead = bool(context.readNames());
    // The walk's own copy: the context's names stay what the folder holds.
    QSet<QByteArray> present = context.names();
    // Built at the first taken name only: where a later file holds it, the user is told which.
    QHash<QByteArray, qsizetype> lineOfOldName;
    for (qsizetype j = 0; j < files.size(); ++j) {
        const QString name = trimControl(names.at(j));
        if (name.isEmpty())
            continue;
        const QByteArray newName = name.toUtf8();
        const QByteArray &oldName = files.at(j).name;
        if (newName == oldName)
            continue;
        RefusedPair pair{j};
        if (isUnsafeFileName(newName)) {
            pair.reason = RefusedPair::Reason::NotAPlainName;
        } else if (newName.size() > maxFileNameBytes) {
            pair.reason = RefusedPair::Reason::TooLong;
        } else if (FileNameRules::mayBeRefused(QByteArrayView(newName)) &&
                   !context.rules().accepts(QByteArrayView(newName))) {
            pair.reason = RefusedPair::Reason::RefusedByFileSystem;
        } else if (folderRead && present.contains(newName)) {
            if (lineOfOldName.isEmpty()) {
                lineOfOldName.reserve(files.size());
                for (qsizetype k = 0; k < files.size(); ++k)
                    lineOfOldName.insert(files.at(k).name, k);
            }
            const qsizetype holder = lineOfOldName.value(newName, -1);
            if (holder > j) {
                pair.reason = RefusedPair::Reason::TakenByLaterFile;
                pair.heldBy = holder;
            } else {
                pair.reason = RefusedPair::Reason::Taken;
            }
        } else {
            if (folderRead) {
                present.remove(oldName);
                present.insert(newName);
            }
            continue;
        }
        refused.append(pair);
    }
    return refused;
}

QString refusalReason(const RefusedPair &refused)
{
    switch (refused.reason) {
    case RefusedPair::Reason::NotAPlainName:
        return Messages::notAPlainFileName();
    case RefusedPair::Reason::TooLong:
        return Messages::nameTooLong(maxFileNameBytes);
    case RefusedPair::Reason::RefusedByFileSystem:
        return Messages::nameRefusedByFileSystem();
    case RefusedPair::Reason::Taken:
        return Messages::nameTaken();
    case RefusedPair::Reason::TakenByLaterFile:
        break;
    }
    return Messages::nameTakenByLaterFile(refused.heldBy + 1);
}
