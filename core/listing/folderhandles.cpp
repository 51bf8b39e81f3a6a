/*
 * Shares the open folders of a listing among the threads that work through its files. The
 * constructor counts each folder's files and, for a short table, opens the folders at once;
 * otherwise use() opens a folder on demand. The Use it returns gives the handle and the name to
 * call with, and its destructor counts the file off. The counts hold only with one Use per file.
 */
#include "core/listing/folderhandles.h"

#include "core/base/pathjoin.h"

#include <atomic>
#include <mutex>

// Opened once by the first of its files (call_once), closed by the last of them: the one
// that counts the folder's files down to none, after which no other file needs it.
struct FolderHandles::Folder {
    std::once_flag opening;
    platform::DirectoryHandle handle;
    std::atomic<qsizetype> filesLeft{0};
};

FolderHandles::FolderHandles(const platform::FileSystem &fileSystem, const ListedFolders &folders,
                             const QList<ListedFile> &files)
    : m_fileSystem(fileSystem), m_folders(folders), m_files(files),
      m_open(std::make_unique<Folder[]>(size_t(std::max<qsizetype>(folders.size(), 1))))
{
    // Relaxed order is enough, as no other thread can reach the table yet. A file whose row lies
    // outside the table is counted nowhere, and the same test skips it in use() and ~Use().
    for (const ListedFile &file : files) {
        if (file.folder < quint32(folders.size()))
            m_open[file.folder].filesLeft.fetch_add(1, std::memory_order_relaxed);
    }
    m_openedBeforehand = folders.size() <= mostOpenedBeforehand;
    if (!m_openedBeforehand)
        return;
    for (qsizetype row = 0; row < folders.size(); ++row) {
        Folder &folder = m_open[row];
        if (folder.filesLeft.load(std::memory_order_relaxed) > 0)
            std::call_once(folder.opening, [&] {
                folder.handle = m_fileSystem.openDirectory(m_folders.pathOf(row));
            });
    }
}

FolderHandles::~FolderHandles() = default;

FolderHandles::Use FolderHandles::use(qsizetype file) const
{
    const quint32 row = m_files.at(file).folder;
    if (row < quint32(m_folders.size())) {
        Folder &folder = m_open[row];
        std::call_once(folder.opening,
                       [&] { folder.handle = m_fileSystem.openDirectory(m_folders.pathOf(row)); });
    }
    return Use(*this, file);
}

// The source is left with a null pointer, so its destructor returns early and the file is counted
// off once.
FolderHandles::Use::Use(Use &&other) noexcept
    : m_handles(std::exchange(other.m_handles, nullptr)), m_file(other.m_file)
{}

FolderHandles::Use::~Use()
{
    // Folders opened beforehand close with the table, on the thread that opened them.
    if (!m_handles || m_handles->m_openedBeforehand)
        return;
    const quint32 row = m_handles->m_files.at(m_file).folder;
    if (row >= quint32(m_handles->m_folders.size()))
        return;
    Folder &folder = m_handles->m_open[row];
    // fetch_sub gives the count before the subtraction: three files get 3, 2 and 1, and the 1
    // closes. Acquire-release order puts the other threads' work with the handle before the close.
    if (folder.filesLeft.fetch_sub(1, std::memory_order_acq_rel) == 1)
        folder.handle = {};
}

const platform::DirectoryHandle &FolderHandles::Use::folder() const
{
    static const platform::DirectoryHandle none;
    const quint32 row = m_handles->m_files.at(m_file).folder;
    return row < quint32(m_handles->m_folders.size()) ? m_handles->m_open[row].handle : none;
}

QByteArray FolderHandles::Use::entry() const
{
    const ListedFile &file = m_handles->m_files.at(m_file);
    if (folder().isOpen())
        return file.name;
    const ListedFolders &folders = m_handles->m_folders;
    return joinPath(file.folder < quint32(folders.size()) ? folders.pathOf(file.folder)
                                                          : folders.chosen(),
                    file.name);
}
