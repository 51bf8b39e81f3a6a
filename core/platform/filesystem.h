#pragma once

#include "core/base/outcome.h"

#include <QByteArray>
#include <QByteArrayView>

#include <functional>
#include <span>

// The system calls the core makes on files and directories, in one place. Paths and names
// are the file system's own bytes; the callers decide how they are shown. A failure carries
// the system's error number and text, or one of the refusals below, never a text of the
// program. The program's start-up builds the one file system it runs on (POSIX,
// posixfilesystem.h) and hands it to the core; tests hand in their own to make the file
// system answer what a real one answers only on other hardware.
namespace platform {

// What the platform refuses on its own account, in Failure::refusal; the layer above words it.
enum class Refusal {
    None,
    Directory, // a directory where a regular file was wanted
    Pipe,      // a named pipe
    Device,    // a device
    Socket,    // a socket
    TooLarge,  // a file larger than the limit it was read with
    // The store's folder and files (filestore.h) are the user's alone, or they are not used:
    FolderIsLink,       // a symbolic link in place of the store's folder
    FolderOfOther,      // the store's folder belongs to another user
    FolderOpenToOthers, // others may change the store's folder, and it could not be closed
    FileIsLink,         // a symbolic link in place of a file of the store
    FileOfOther,        // a file of the store belongs to another user
    FileOpenToOthers,   // others may write a file of the store
    Immutable,          // a folder marked immutable (chattr +i): no entry in it can change
};

// What a directory entry is, a symbolic link taken for what it leads to; a broken link, a
// pipe, a device or a socket is Other.
enum class EntryKind { RegularFile, Directory, Other };

// A directory opened for looking up the names in it; closed when it goes. A handle that
// is not open stands for the working directory, so names given to it are read as paths.
class DirectoryHandle {
public:
    DirectoryHandle() = default;
    explicit DirectoryHandle(int descriptor) : m_descriptor(descriptor) {}
    ~DirectoryHandle();
    DirectoryHandle(DirectoryHandle &&other) noexcept;
    DirectoryHandle &operator=(DirectoryHandle &&other) noexcept;

    bool isOpen() const { return m_descriptor >= 0; }
    int descriptor() const { return m_descriptor; }

private:
    int m_descriptor = -1;
};

// What tells a file apart from another one put under its name later: the device and inode
// it is on, its size and its last modification (in ns since 1970). A rename mostly changes
// none of them; some drivers give a renamed file a new modification time.
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    bool operator==(const FileIdentity &) const = default;
};

// What a directory entry is, a symbolic link taken as itself.
enum class EntryType { RegularFile, Directory, SymbolicLink, Other };

// One look at a directory entry: its identity and what it is.
struct EntryStatus {
    FileIdentity identity;
    EntryType type = EntryType::Other;
};

// A folder opened to read its entries and to reach the entries within it, and what it is:
// its device and inode tell a folder met twice on a walk (a bind mount) and one on another
// file system (a mount point) apart.
struct OpenedFolder {
    DirectoryHandle handle;
    FileIdentity identity;
};

class FileSystem {
public:
    // Decides from its name alone whether an entry is wanted; what an unwanted entry is
    // is never looked up.
    using EntryFilter = std::function<bool(QByteArrayView name)>;
    using EntrySink = std::function<void(QByteArrayView name, EntryKind kind)>;
    // An entry of a folder read for a walk below it: what it leads to, and whether it is a
    // symbolic link itself (a walk does not follow one).
    using FolderEntrySink = std::function<void(QByteArrayView name, EntryKind kind, bool link)>;

    virtual ~FileSystem() = default;

    // Reads a directory once, in the order the system gives, "." and ".." left out: every
    // entry that wanted accepts goes to add with what it is. Fails when the directory
    // cannot be opened or its reading breaks off; add may have been called by then.
    virtual Outcome<void> readDirectory(const QByteArray &path, const EntryFilter &wanted,
                                        const EntrySink &add) const = 0;

    // Opens a directory for lookups only (no read permission needed, as for full paths).
    // The handle is not open where that fails.
    virtual DirectoryHandle openDirectory(const QByteArray &path) const = 0;

    // Opens the folder name names in parent to read it (a path, where parent is not open),
    // never through a symbolic link in name's place: that fails (ELOOP or ENOTDIR), as
    // anything that is not a folder does. One open and one look at what was opened.
    virtual Outcome<OpenedFolder> openFolderBelow(const DirectoryHandle &parent,
                                                  const QByteArray &name) const = 0;
    // Reads an opened folder's entries once, as readDirectory reads a path's: each entry
    // wanted goes to add with what it leads to and whether it is a link. Reads from where
    // the handle stands, so a folder is read once per opening.
    virtual Outcome<void> readFolder(const DirectoryHandle &folder, const EntryFilter &wanted,
                                     const FolderEntrySink &add) const = 0;

    // Reads the last buffer.size() bytes of a file, name relative to directory: one open
    // that cannot block on a pipe, one positioning, one read, one close. Gives the number
    // of bytes read, 0 for a file shorter than the buffer or a read that fails; fails when
    // the file cannot be opened or is a directory.
    virtual Outcome<qsizetype> readEnd(const DirectoryHandle &directory, const QByteArray &name,
                                       std::span<char> buffer) const = 0;

    // Opens a regular file for reading, name relative to directory, in a way that cannot
    // block on a pipe: the descriptor, which the caller closes, or -1 where the file cannot
    // be opened or is not a regular file (a directory, a pipe, a device).
    virtual int openRegularFile(const DirectoryHandle &directory, const QByteArray &name) const = 0;

    // Reads a whole regular file of at most maxBytes bytes. Opened without blocking, so a
    // named pipe cannot hang the reader, and looked at once open: a directory, a pipe, a
    // device or a socket is refused, and so is a file larger than maxBytes, also one that
    // grows past it while it is read; at most maxBytes + 1 bytes are ever read.
    virtual Outcome<QByteArray> readFile(const QByteArray &path, qsizetype maxBytes) const = 0;

    // What path names, links followed; fails where nothing can be reached by it.
    virtual Outcome<EntryKind> kindOf(const QByteArray &path) const = 0;
    // The same for name within directory: a lookup of the one name, not of a whole path.
    virtual Outcome<EntryKind> kindIn(const DirectoryHandle &directory,
                                      const QByteArray &name) const = 0;

    // The identity of the entry name names in directory and what it is, a link taken as
    // itself (it is the link a rename moves); one system call.
    virtual Outcome<EntryStatus> statusOf(const DirectoryHandle &directory,
                                          const QByteArray &name) const = 0;

    // Whether name names an entry of any kind in directory, a broken link included.
    virtual bool exists(const DirectoryHandle &directory, const QByteArray &name) const = 0;

    // Renames from to to within directory, failing rather than replacing an entry that
    // already has the name, on every file system the system can write. A pass over many
    // files of one folder looks up the two names only, not the folder's path every time.
    virtual Outcome<void> renameWithoutReplacing(const DirectoryHandle &directory,
                                                 const QByteArray &from,
                                                 const QByteArray &to) const = 0;

    // Whether the program may create and remove entries in the directory at path.
    virtual bool isWritable(const QByteArray &path) const = 0;
    // The same with the reason where it may not: EROFS for a read-only mount, EPERM with
    // Refusal::Immutable for a folder marked immutable, EACCES where the user lacks the
    // permission, or the error of looking at path.
    virtual Outcome<void> checkWritable(const QByteArray &path) const = 0;

    // The identity of what path names, links followed. A folder's modification time
    // changes with every entry made, renamed or removed in it, so its identity tells
    // whether a listing of it may be out of date (within the grain of the file system's
    // clock).
    virtual Outcome<FileIdentity> identityAt(const QByteArray &path) const = 0;

    // The type of the file system that holds path, as the mount table names it: "ext4",
    // "vfat", "ntfs3", "fuseblk", "fuse.sshfs"...; fails where path cannot be looked at.
    virtual Outcome<QByteArray> fileSystemType(const QByteArray &path) const = 0;
};

} // namespace platform
