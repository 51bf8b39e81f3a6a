#include "core/rename/renamepreflight.h"

#include "core/base/messages.h"
#include "core/names/writtenname.h"
#include "core/platform/filesystem.h"
#include "core/rename/nameslots.h"
#include "core/rename/renamecontext.h"
#include "core/rename/renameorder.h"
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

RenamePreflight::RenamePreflight(RenameContext &context, Reading reading)
    : m_context(context),
      m_reading(reading == Reading::OnAThreadOfItsOwn
                    ? runBeside([&fileSystem = context.fileSystem(), folder = context.folder()] {
                          return readEntryNames(fileSystem, folder);
                      })
                    : BesideResult<FolderEntryNames>(
                          std::async(std::launch::deferred, readEntryNames,
                                     std::cref(context.fileSystem()), context.folder())))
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
    // The renames the pass will try, in list order, and the order it tries them in.
    std::vector<qsizetype> lineOf;
    for (qsizetype j = 0; j < n; ++j) {
        if (!wanted.at(j).isEmpty())
            lineOf.push_back(j);
    }
    const bool ignoringCase = m_context.ignoresLetterCase(files);
    RenameOrder order(
        qsizetype(lineOf.size()),
        [&](qsizetype r) { return QByteArrayView(files.at(lineOf[size_t(r)]).name); },
        [&](qsizetype r) { return wanted.at(lineOf[size_t(r)]); }, ignoringCase);

    // Which of the new names an entry of the folder bears, compared as its file system
    // compares names. A repeated name counts for its last line: the batch refuses repeats
    // before the pass anyway.
    PackedNames foldedWanted;
    if (ignoringCase) {
        foldedWanted.reserve(n);
        for (qsizetype j = 0; j < n; ++j)
            foldedWanted.append(foldedCase(wanted.at(j)));
    }
    const PackedNames &keys = ignoringCase ? foldedWanted : wanted;
    NameSlots table(keys);
    std::vector<size_t> slotOf(lines);
    for (qsizetype j = 0; j < n; ++j) {
        if (!keys.at(j).isEmpty())
            slotOf[size_t(j)] = table.add(j);
    }
    std::vector<char> onDisk(lines, false);
    const FolderEntryNames entries = m_reading.get();
    // A folder that cannot be read: the names alone are judged.
    for (qsizetype e = 0; entries.read && e < entries.size(); ++e) {
        const QByteArrayView entry = entries.at(e);
        if (const qsizetype j =
                table.lineOf(ignoringCase ? QByteArrayView(foldedCase(entry)) : entry);
            j >= 0)
            onDisk[size_t(j)] = true;
    }
    // Whether an entry that stays where it is bears the rename's new name: it moves on
    // where it is a file of the batch the rename waits for, and a name that differs from
    // the file's own in letter case only is its own where case is ignored.
    const auto heldByAnEntryThatStays = [&](qsizetype r) {
        const qsizetype j = lineOf[size_t(r)];
        return onDisk.at(size_t(table.lineInSlot(slotOf[size_t(j)]))) &&
               (!ignoringCase || keys.at(j) != QByteArrayView(foldedCase(files.at(j).name)));
    };

    // The pass in its order: a rename is refused where an entry that stays keeps its new
    // name, or the file it waits for cannot move on; a rotation's names are free in turn.
    std::vector<char> taken(lineOf.size(), false);
    qsizetype r = 0;
    for (qsizetype j = 0; j < n; ++j) {
        if (refusedFor.at(size_t(j))) {
            refused.append({j, *refusedFor.at(size_t(j))});
            continue;
        }
        if (wanted.at(j).isEmpty())
            continue;
        const RenameOrder::Turn turn = order.place(r);
        for (const qsizetype placed : turn.renames) {
            const qsizetype holder = order.waitsFor(placed);
            taken[size_t(placed)] =
                !turn.rotation &&
                (order.nameStaysTaken(placed) ||
                 (holder >= 0 ? taken.at(size_t(holder)) : heldByAnEntryThatStays(placed)));
        }
        if (taken.at(size_t(r)))
            refused.append({j, RefusedPair::Reason::Taken});
        ++r;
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
    case RefusedPair::Reason::FolderNotWritable:
        return Messages::folderOfFileNotWritable();
    case RefusedPair::Reason::Taken:
        break;
    }
    return Messages::nameTaken();
}
