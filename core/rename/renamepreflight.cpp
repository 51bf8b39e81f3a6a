#include "core/rename/renamepreflight.h"

#include "core/base/messages.h"
#include "core/names/writtenname.h"
#include "core/rename/renamecontext.h"
#include "core/rename/saferename.h"

#include <QHash>

#include <optional>
#include <vector>

namespace {

// NAME_MAX of the file systems the program meets.
constexpr qsizetype maxFileNameBytes = 255;

} // namespace

// The folder's names are not gathered into a set of their own: at 100,000 files that set
// alone costs more than the rest of the question. The new names are hashed once instead,
// and the folder's listing and the listed files are each held against that hash without
// copying a name.
QList<RefusedPair> refusedPairs(const QList<ListedFile> &files, const QStringList &names,
                                RenameContext &context)
{
    QList<RefusedPair> refused;
    const qsizetype n = files.size();
    if (n != names.size())
        return refused;

    // Each line's new name judged on its own; the names the file system is to be asked
    // for are hashed, each with the first line that wants it.
    const auto lines = size_t(n);
    std::vector<std::optional<RefusedPair::Reason>> refusedFor(lines);
    std::vector<QByteArray> wanted(lines); // null where the line asks the file system for nothing
    QHash<QByteArray, qsizetype> lineWanting;
    lineWanting.reserve(n);
    for (qsizetype j = 0; j < n; ++j) {
        const QString name = writtenName(names.at(j));
        if (name.isEmpty())
            continue;
        QByteArray newName = name.toUtf8();
        if (newName == files.at(j).name)
            continue;
        if (isUnsafeFileName(newName))
            refusedFor[size_t(j)] = RefusedPair::Reason::NotAPlainName;
        else if (newName.size() > maxFileNameBytes)
            refusedFor[size_t(j)] = RefusedPair::Reason::TooLong;
        else if (FileNameRules::mayBeRefused(QByteArrayView(newName)) &&
                 !context.rules().accepts(QByteArrayView(newName)))
            refusedFor[size_t(j)] = RefusedPair::Reason::RefusedByFileSystem;
        if (refusedFor.at(size_t(j)))
            continue;
        lineWanting.insert(newName, j); // a repeated name keeps its first line
        wanted[size_t(j)] = std::move(newName);
    }

    // Which wanted names an entry of the folder bears, and which of those a listed file.
    const auto lineOf = [&lineWanting](QByteArrayView name) {
        return lineWanting.value(QByteArray::fromRawData(name.data(), name.size()), -1);
    };
    std::vector<char> onDisk(lines, false);
    const auto mark = [&](QByteArrayView name) {
        if (const qsizetype j = lineOf(name); j >= 0)
            onDisk[size_t(j)] = true;
        return false;
    };
    if (!context.fileSystem().readDirectory(context.folder(), mark, {}))
        onDisk.assign(lines, false); // a folder that cannot be read: the names alone are judged
    std::vector<qsizetype> heldBy(lines, -1);
    for (qsizetype k = 0; k < n; ++k) {
        if (const qsizetype j = lineOf(files.at(k).name); j >= 0)
            heldBy[size_t(j)] = k;
    }

    // The pass in list order: a name a listed file bears is free once that file has been
    // renamed before it; any other entry keeps its name.
    std::vector<char> renamed(lines, false);
    for (qsizetype j = 0; j < n; ++j) {
        if (refusedFor.at(size_t(j))) {
            refused.append({j, *refusedFor.at(size_t(j))});
            continue;
        }
        if (wanted.at(size_t(j)).isNull())
            continue;
        const qsizetype first = lineWanting.value(wanted.at(size_t(j)));
        const qsizetype holder = heldBy.at(size_t(first));
        RefusedPair pair{j, RefusedPair::Reason::Taken};
        if (first != j && renamed.at(size_t(first))) {
            // A repeat of a name an earlier line got; the batch refuses repeats anyway.
        } else if (!onDisk.at(size_t(first)) ||
                   (holder >= 0 && holder < j && renamed.at(size_t(holder)))) {
            renamed[size_t(j)] = true;
            continue;
        } else if (holder > j) {
            pair.reason = RefusedPair::Reason::TakenByLaterFile;
            pair.heldBy = holder;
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
