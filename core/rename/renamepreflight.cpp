#include "core/rename/renamepreflight.h"

#include "core/base/messages.h"
#include "core/names/writtenname.h"
#include "core/platform/filesystem.h"
#include "core/rename/nameslots.h"
#include "core/rename/renamecontext.h"
#include "core/rename/saferename.h"

#include <future>
#include <optional>
#include <vector>

namespace {

// NAME_MAX of the file systems the program meets.
constexpr qsizetype maxFileNameBytes = 255;

FolderEntryNames readEntryNames(const platform::FileSystem &fileSystem, const QByteArray &folder)
{
    FolderEntryNames names;
    const auto keep = [&names](QByteArrayView name) {
        names.bytes.append(name);
        names.ends.push_back(names.bytes.size());
        return false;
    };
    names.read = fileSystem.readDirectory(folder, keep, {}).ok();
    return names;
}

} // namespace

RenamePreflight::RenamePreflight(RenameContext &context)
    : m_context(context),
      m_reading(runBeside([&fileSystem = context.fileSystem(), folder = context.folder()] {
          return readEntryNames(fileSystem, folder);
      }))
{}

QList<RefusedPair> RenamePreflight::refusedPairs(const QList<ListedFile> &files,
                                                 const QStringList &names)
{
    QList<RefusedPair> refused;
    const qsizetype n = files.size();
    if (n != names.size())
        return refused;

    // Each line's new name judged on its own; the names the file system is to be asked
    // for go into the table.
    const auto lines = size_t(n);
    std::vector<std::optional<RefusedPair::Reason>> refusedFor(lines);
    PackedNames wanted; // empty where the line asks the file system for nothing
    wanted.reserve(n);
    for (qsizetype j = 0; j < n; ++j) {
        const QString name = writtenName(names.at(j));
        const QByteArray newName = name.toUtf8();
        if (newName.isEmpty() || newName == files.at(j).name) {
            wanted.append({});
            continue;
        }
        if (isUnsafeFileName(newName))
            refusedFor[size_t(j)] = RefusedPair::Reason::NotAPlainName;
        else if (newName.size() > maxFileNameBytes)
            refusedFor[size_t(j)] = RefusedPair::Reason::TooLong;
        else if (FileNameRules::mayBeRefused(QByteArrayView(newName)) &&
                 !m_context.rules().accepts(QByteArrayView(newName)))
            refusedFor[size_t(j)] = RefusedPair::Reason::RefusedByFileSystem;
        wanted.append(refusedFor[size_t(j)] ? QByteArrayView() : QByteArrayView(newName));
    }
    NameSlots table(wanted);
    std::vector<size_t> slotOf(lines);
    for (qsizetype j = 0; j < n; ++j) {
        if (!wanted.at(j).isEmpty())
            slotOf[size_t(j)] = table.add(j);
    }

    // Which wanted names a listed file bears, and which an entry of the folder. A repeated
    // name counts for its last line: the batch refuses repeats before the pass anyway.
    std::vector<qsizetype> heldBy(lines, -1);
    for (qsizetype k = 0; k < n; ++k) {
        if (const qsizetype j = table.lineOf(files.at(k).name); j >= 0)
            heldBy[size_t(j)] = k;
    }
    std::vector<char> onDisk(lines, false);
    const FolderEntryNames entries = m_reading.get();
    // A folder that cannot be read: the names alone are judged.
    for (qsizetype e = 0; entries.read && e < entries.size(); ++e) {
        if (const qsizetype j = table.lineOf(entries.at(e)); j >= 0)
            onDisk[size_t(j)] = true;
    }

    // The pass in list order: a name a listed file bears is free once that file has been
    // renamed before it; any other entry keeps its name.
    std::vector<char> renamed(lines, false);
    for (qsizetype j = 0; j < n; ++j) {
        if (refusedFor.at(size_t(j))) {
            refused.append({j, *refusedFor.at(size_t(j))});
            continue;
        }
        if (wanted.at(j).isEmpty())
            continue;
        const qsizetype first = table.lineInSlot(slotOf[size_t(j)]);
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

QList<RefusedPair> refusedPairs(const QList<ListedFile> &files, const QStringList &names,
                                RenameContext &context)
{
    return RenamePreflight(context).refusedPairs(files, names);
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
