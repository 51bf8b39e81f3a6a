#include "cli/consoleworklists.h"

#include "core/listing/directoryscan.h"
#include "core/listing/treescan.h"

ConsoleWorkLists::ConsoleWorkLists(const platform::FileSystem &fileSystem, CodePage namesPage,
                                   FileKinds kinds, bool subfolders)
    : m_fileSystem(fileSystem), m_namesPage(namesPage), m_kinds(kinds), m_subfolders(subfolders)
{}

// The folder alone as ever; with the subfolders, the walk of its tree.
Outcome<void> ConsoleWorkLists::read(const QByteArray &folder)
{
    if (!m_subfolders) {
        Outcome<QList<ListedFile>> files = scanMp3Files(m_fileSystem, folder, m_namesPage, m_kinds);
        if (!files)
            return files.failure();
        m_folder = folder;
        m_files = std::move(files).value();
        m_folders = ListedFolders(folder);
        return {};
    }
    Outcome<DirectoryListing> listing = scanTree(m_fileSystem, folder, m_namesPage, m_kinds);
    if (!listing)
        return listing.failure();
    DirectoryListing read = std::move(listing).value();
    m_folder = folder;
    m_files = std::move(read.mp3Files);
    m_folders = read.folders.size() > 0 ? std::move(read.folders) : ListedFolders(folder);
    m_unreadable = std::move(read.unreadable);
    return {};
}

Outcome<void> ConsoleWorkLists::open(const QByteArray &folder)
{
    return read(folder);
}

// A folder that can no longer be read keeps the listing it had.
void ConsoleWorkLists::refreshFiles()
{
    (void)read(m_folder);
}
