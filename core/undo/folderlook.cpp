#include "core/undo/folderlook.h"

#include "core/base/userdialogs.h"
#include "core/platform/filesystem.h"
#include "core/undo/journalreplay.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace {

// How often the waiting thread wakes to keep the window painted.
constexpr std::chrono::milliseconds reportInterval(20);

// What the looks' threads and the waiting thread share; a thread let go keeps it alive.
struct Looks {
    std::mutex mutex;
    std::condition_variable changed;
    QList<std::optional<FolderLook>> found;
    qsizetype left = 0;    // the folders whose look has not ended
    qsizetype reading = 0; // those of them that have answered and are being read
};

// Whether a file of a batch over several folders is under one of its temporary names in a
// folder below the batch's own.
bool underTemporaryNameBelow(const RenameJournal &journal, const platform::FileSystem &fileSystem)
{
    QHash<QByteArray, QSet<QByteArray>> namesOf;
    for (const RenameJournal::Pair &pair : journal.pairs) {
        if (!pair.temporaryName.isEmpty() && journal.folderOf(pair) != journal.folder)
            namesOf[journal.folderOf(pair)].insert(pair.temporaryName);
    }
    for (auto folder = namesOf.cbegin(); folder != namesOf.cend(); ++folder) {
        bool seen = false;
        (void)fileSystem.readDirectory(folder.key(),
                                       [&](QByteArrayView name) {
                                           seen = seen ||
                                                  (RenameJournal::isTemporaryName(name) &&
                                                   folder.value().contains(name.toByteArray()));
                                           return false;
                                       },
                                       {});
        if (seen)
            return true;
    }
    return false;
}

// The look at one folder for each of its journals.
void look(const std::shared_ptr<Looks> &looks, QList<RenameJournal> journals,
          const QList<qsizetype> &indices, const platform::FileSystem &fileSystem)
{
    // One reading of the folder says whether it can be read at all and which temporary
    // names it holds; countDone reads it again for the names, and where it cannot counts
    // only the pairs the marks know.
    // The folder has answered once its first entries come, or its reading ends.
    bool answered = false;
    const auto answer = [&] {
        if (answered)
            return;
        answered = true;
        const std::lock_guard lock(looks->mutex);
        ++looks->reading;
        looks->changed.notify_all();
    };
    QSet<QByteArray> temporary;
    const bool readable = fileSystem
                              .readDirectory(journals.first().folder,
                                             [&](QByteArrayView name) {
                                                 answer();
                                                 if (RenameJournal::isTemporaryName(name))
                                                     temporary.insert(name.toByteArray());
                                                 return false;
                                             },
                                             {})
                              .ok();
    answer();
    QList<FolderLook> found;
    for (RenameJournal &journal : journals) {
        bool underTemporaryName = std::any_of(
            journal.pairs.cbegin(), journal.pairs.cend(), [&](const RenameJournal::Pair &pair) {
                return !pair.temporaryName.isEmpty() && journal.folderOf(pair) == journal.folder &&
                       temporary.contains(pair.temporaryName);
            });
        // A batch over the folders below: each of them that the batch gave a temporary
        // name in is read for it.
        if (!underTemporaryName && readable && !journal.folders.isEmpty())
            underTemporaryName = underTemporaryNameBelow(journal, fileSystem);
        found.append(
            {true, readable, JournalReplay::countDone(journal, fileSystem), underTemporaryName});
    }
    const std::lock_guard lock(looks->mutex);
    for (qsizetype i = 0; i < indices.size(); ++i)
        looks->found[indices.at(i)] = found.at(i);
    --looks->left;
    --looks->reading;
    looks->changed.notify_all();
}

} // namespace

QList<FolderLook> lookAtFolders(const QList<RenameJournal> &journals,
                                const platform::FileSystem &fileSystem, UserDialogs &dialogs,
                                std::chrono::milliseconds deadline)
{
    // The journals by folder, each folder once: one that hangs costs one thread.
    QList<QByteArray> folders;
    QHash<QByteArray, QList<qsizetype>> journalsOf;
    for (qsizetype i = 0; i < journals.size(); ++i) {
        QList<qsizetype> &indices = journalsOf[journals.at(i).folder];
        if (indices.isEmpty())
            folders.append(journals.at(i).folder);
        indices.append(i);
    }
    auto looks = std::make_shared<Looks>();
    looks->found.resize(journals.size());
    looks->left = folders.size();
    const auto until = std::chrono::steady_clock::now() + deadline;
    for (const QByteArray &folder : folders) {
        const QList<qsizetype> &indices = journalsOf.value(folder);
        QList<RenameJournal> own;
        for (const qsizetype i : indices)
            own.append(journals.at(i));
        std::thread(look, looks, std::move(own), indices, std::cref(fileSystem)).detach();
    }

    // Past the deadline only for folders that have answered: a large folder on a slow disk
    // is read to its end, one that never answered is let go.
    std::unique_lock lock(looks->mutex);
    const auto waitedEnough = [&] {
        return looks->left == 0 ||
               (std::chrono::steady_clock::now() >= until && looks->reading == 0);
    };
    while (!waitedEnough()) {
        looks->changed.wait_for(lock, reportInterval);
        if (waitedEnough())
            break;
        lock.unlock();
        dialogs.keepResponsive();
        lock.lock();
    }
    QList<FolderLook> result;
    for (const std::optional<FolderLook> &found : std::as_const(looks->found))
        result.append(found.value_or(FolderLook{}));
    return result;
}
