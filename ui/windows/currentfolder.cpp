#include "ui/windows/currentfolder.h"

#include "core/base/freedmemory.h"
#include "core/listing/folderpath.h"
#include "core/listing/treescan.h"
#include "ui/widgets/busycursor.h"

#include <cerrno>
#include <cstdlib>
#include <unistd.h>

CurrentFolder::CurrentFolder(const platform::FileSystem &fileSystem, platform::FolderWatch *watch,
                             QObject *parent)
    : QObject(parent), m_fileSystem(fileSystem), m_watch(watch)
{
    if (m_watch)
        m_watch->setListener([this] { emit changedOnDisk(); });
}

CurrentFolder::~CurrentFolder()
{
    if (m_watch) {
        m_watch->setListener({});
        m_watch->stop();
    }
}

QString CurrentFolder::shownDirectory() const
{
    return shown(m_directory);
}

QString CurrentFolder::shown(const QByteArray &path) const
{
    return shownFolderPath(path, m_namesPage);
}

QByteArray CurrentFolder::workingDirectory()
{
    // getcwd, not QDir::currentPath: that one is text, and a working directory whose name
    // is not UTF-8 would come back as another path.
    char *path = ::getcwd(nullptr, 0);
    QByteArray directory(path ? path : "");
    std::free(path);
    return directory;
}

QByteArray CurrentFolder::absolutePath(const QByteArray &path)
{
    if (path.startsWith('/'))
        return cleanFolderPath(path);
    return cleanFolderPath(workingDirectory() + '/' + path);
}

Outcome<void> CurrentFolder::open(const QByteArray &path)
{
    if (path.isEmpty())
        return Failure::fromErrno(ENOENT);
    const QByteArray directory = absolutePath(path);
    // Reading a folder of many thousand files and filling the lists with them takes a
    // moment; the wait cursor lasts until every list shows the new directory. One reading
    // gives both lists: a folder of 100,000 files is read once, not once for its files and
    // again for its few subdirectories. The directory changes only once it has been read.
    const BusyCursor busy;
    // Watched from before the reading, so that nothing changed meanwhile goes unseen; a
    // folder that cannot be watched is still listed, and checked by its identity alone.
    if (m_watch)
        (void)m_watch->watch(directory);
    const std::optional<platform::FileIdentity> stampBefore = m_stamp;
    stampListing(directory);
    Outcome<DirectoryListing> listing = scan(directory, 0);
    if (!listing) {
        m_stamp = stampBefore;
        if (m_watch && !m_directory.isEmpty())
            (void)m_watch->watch(m_directory);
        return listing.failure();
    }
    m_directory = directory;
    m_lastFileCount = listing.value().mp3Files.size();
    watchBelow(listing.value());
    emit listed(m_directory, listing.value());
    // The listing of the folder before goes back to the system once the new one shows.
    giveBackFreedMemory();
    return {};
}

void CurrentFolder::refresh()
{
    if (m_directory.isEmpty())
        return;
    const BusyCursor busy;
    emit aboutToRelist();
    // What the old listing held goes back before the new one is read beside it.
    giveBackFreedMemory();
    if (m_watch)
        m_watch->forget();
    stampListing(m_directory);
    DirectoryListing listing = scan(m_directory, m_lastFileCount).valueOr({});
    if (listing.folders.size() == 0)
        listing.folders = ListedFolders(m_directory);
    m_lastFileCount = listing.mp3Files.size();
    watchBelow(listing);
    emit listed(m_directory, listing);
}

bool CurrentFolder::isStale() const
{
    if (m_directory.isEmpty())
        return false;
    if (m_watch && m_watch->hasChanges())
        return true;
    const Outcome<platform::FileIdentity> now = m_fileSystem.identityAt(m_directory);
    if (!now)
        return m_stamp.has_value();
    return !m_stamp || now.value() != *m_stamp;
}

platform::FolderChanges CurrentFolder::takeChanges()
{
    return m_watch ? m_watch->takeChanges() : platform::FolderChanges{};
}

Outcome<DirectoryListing> CurrentFolder::scan(const QByteArray &directory,
                                              qsizetype expectedFiles) const
{
    if (m_subfolders)
        return scanTree(m_fileSystem, directory, m_namesPage, m_kinds);
    return scanDirectory(m_fileSystem, directory, m_namesPage, m_kinds, expectedFiles);
}

void CurrentFolder::watchBelow(const DirectoryListing &listing)
{
    const qsizetype below = std::max<qsizetype>(listing.folders.size() - 1, 0);
    m_watchesWhole = below <= platform::FolderWatch::maxFoldersBelow;
    if (!m_watch)
        return;
    QList<QByteArray> paths;
    paths.reserve(std::min(below, platform::FolderWatch::maxFoldersBelow));
    for (qsizetype row = 1;
         row < listing.folders.size() && paths.size() < platform::FolderWatch::maxFoldersBelow;
         ++row)
        paths.append(listing.folders.at(row).path);
    (void)m_watch->watchBelow(paths);
}

void CurrentFolder::stampListing(const QByteArray &directory)
{
    Outcome<platform::FileIdentity> identity = m_fileSystem.identityAt(directory);
    m_stamp = identity ? std::optional(std::move(identity).value()) : std::nullopt;
}
