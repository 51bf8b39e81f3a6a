#pragma once

#include "core/listing/listedfolders.h"
#include "core/platform/filesystem.h"

#include <QByteArray>
#include <QList>

#include <memory>

// The folders of a listing opened for lookups while its files are worked through on
// several threads, each file relative to its own folder's descriptor, which spares the
// kernel a walk of the whole path for every file. A listing of a few folders (one folder,
// the usual case) has them all opened at once, here, on the calling thread; a larger tree
// opens a folder at the first of its files and closes it after the last, so that a
// listing of 50,000 folders holds only those being worked in open. Safe to use from
// several threads at once; the table, the files and the file system must outlive it.
class FolderHandles {
public:
    FolderHandles(const platform::FileSystem &fileSystem, const ListedFolders &folders,
                  const QList<ListedFile> &files);
    ~FolderHandles();
    FolderHandles(const FolderHandles &) = delete;
    FolderHandles &operator=(const FolderHandles &) = delete;

    // One file's folder, held open while this lives; each file is used once.
    class Use {
    public:
        Use(Use &&other) noexcept;
        Use(const Use &) = delete;
        Use &operator=(const Use &) = delete;
        Use &operator=(Use &&) = delete;
        ~Use();

        // The folder's handle; not open where the folder could not be opened.
        const platform::DirectoryHandle &folder() const;
        // The file's name as the calls on the folder take it: its name in an open folder,
        // its whole path where the folder could not be opened (and the call fails as such).
        QByteArray entry() const;

    private:
        friend class FolderHandles;
        Use(const FolderHandles &handles, qsizetype file) : m_handles(&handles), m_file(file) {}
        const FolderHandles *m_handles;
        qsizetype m_file;
    };
    Use use(qsizetype file) const;

    // Whether every folder was opened here, before any thread uses one: then the threads
    // may work on descriptor tables of their own (ReaderThreads::openingFiles), each
    // starting from a copy that holds the folders, and none of them closes one.
    bool openedBeforehand() const { return m_openedBeforehand; }
    // Up to how many folders are opened beforehand: far below the usual limit of a
    // process's open files (1,024).
    static constexpr qsizetype mostOpenedBeforehand = 64;

private:
    struct Folder;
    const platform::FileSystem &m_fileSystem;
    const ListedFolders &m_folders;
    const QList<ListedFile> &m_files;
    std::unique_ptr<Folder[]> m_open;
    bool m_openedBeforehand = false;
};
