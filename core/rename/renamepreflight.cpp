#include "core/rename/renamepreflight.h"

#include "core/base/messages.h"
#include "core/names/writtenname.h"
#include "core/platform/filesystem.h"
#include "core/rename/renamecontext.h"
#include "core/rename/saferename.h"

#include <QHash>

#include <bit>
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

// The batch's new names by their bytes, each with the last line that wants it. Open
// addressing in a table sized once for every line, rather than a QHash: a QHash moves its
// entries as it fills, while here each line keeps the slot of its name, so that the walk
// finds a line's entry again without hashing its name a second time. The folder's entries
// and the listed files are held against it without copying a name.
class WantedNames {
public:
    explicit WantedNames(const std::vector<QByteArray> &names)
        : m_names(names), m_slots(std::bit_ceil(2 * names.size() + 2)), m_mask(m_slots.size() - 1)
    {}

    // Records the line's name; a repeated name passes to its later line.
    size_t add(qsizetype line)
    {
        const QByteArray &name = m_names[size_t(line)];
        const size_t hash = qHash(QByteArrayView(name), m_seed);
        const size_t slot = find(name, hash);
        m_slots[slot].hash = hash;
        m_slots[slot].line = line;
        return slot;
    }
    // The line that wants the name, or -1.
    qsizetype lineOf(QByteArrayView name) const
    {
        return m_slots[find(name, qHash(name, m_seed))].line;
    }
    qsizetype lineInSlot(size_t slot) const { return m_slots[slot].line; }

private:
    struct Slot {
        size_t hash = 0;
        qsizetype line = -1;
    };

    // The slot that holds the name, or the free one where it goes.
    size_t find(QByteArrayView name, size_t hash) const
    {
        size_t slot = hash & m_mask;
        while (m_slots[slot].line >= 0 &&
               (m_slots[slot].hash != hash ||
                QByteArrayView(m_names[size_t(m_slots[slot].line)]) != name))
            slot = (slot + 1) & m_mask;
        return slot;
    }

    const std::vector<QByteArray> &m_names;
    std::vector<Slot> m_slots;
    size_t m_mask;
    size_t m_seed = QHashSeed::globalSeed();
};

} // namespace

RenamePreflight::RenamePreflight(RenameContext &context)
    : m_context(context),
      m_reading(std::async(std::launch::async | std::launch::deferred, readEntryNames,
                           std::cref(context.fileSystem()), context.folder()))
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
    std::vector<QByteArray> wanted(lines); // null where the line asks the file system for nothing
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
                 !m_context.rules().accepts(QByteArrayView(newName)))
            refusedFor[size_t(j)] = RefusedPair::Reason::RefusedByFileSystem;
        else
            wanted[size_t(j)] = std::move(newName);
    }
    WantedNames table(wanted);
    std::vector<size_t> slotOf(lines);
    for (qsizetype j = 0; j < n; ++j) {
        if (!wanted[size_t(j)].isNull())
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
        if (wanted.at(size_t(j)).isNull())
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
