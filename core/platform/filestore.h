#pragma once

#include "core/base/outcome.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <functional>
#include <memory>

// Files the program keeps for itself in a folder of its own (its local data folder), each
// addressed by its name within that folder. The program's start-up decides where the
// folder is and hands the store to the core; tests hand in one over a folder of their own,
// or one that fails as a full or read-only disk would. Failures carry the system's error
// number and text, never a text of the program.
//
// The files name the user's folders and say what to rename there, so the store trusts only
// what the user alone can have written, as careful programs trust their own state: every
// call opens the folder without following a link and goes on only where it belongs to the
// user, closing it to everyone else (0700) where it was open to them; a file is used only
// where it is a regular file of the user's that no one else may write, opened without
// following a link. Anything else fails with one of the store's refusals
// (platform::Refusal), and nothing is read, written or removed through it.
namespace platform {

// A file of the store opened for appending and held locked (flock, exclusive) until it
// goes; the kernel lets the lock go when the process dies.
class AppendedFile {
public:
    virtual ~AppendedFile() = default;
    // One write to the system, unbuffered, so what is appended outlives the program; no
    // fsync.
    virtual Outcome<void> append(QByteArrayView bytes) = 0;
};

class FileStore {
public:
    // Gives the bytes of a file in pieces, in order, to write; false once write refused one.
    using Write = std::function<bool(QByteArrayView piece)>;
    using Pieces = std::function<bool(const Write &write)>;

    virtual ~FileStore() = default;

    // The path of a file of the store (or of the folder itself, for an empty name), for
    // telling the user where it is.
    virtual QByteArray pathOf(const QByteArray &name) const = 0;
    // Creates the store's folder (readable by its owner only), and the folders above it,
    // where they are missing.
    virtual Outcome<void> makeFolder() = 0;
    // Replaces the file whole and atomically with what pieces gives: written to a fresh
    // file beside it, flushed to the disk, renamed over it and the folder synced, so that
    // after a crash the file is either the old one or the new one, whole.
    virtual Outcome<void> writeWhole(const QByteArray &name, const Pieces &pieces) = 0;
    // Starts the file afresh, empty, for appending, and locks it; fails with EWOULDBLOCK
    // while another holds its lock.
    virtual Outcome<std::unique_ptr<AppendedFile>> startAppending(const QByteArray &name) = 0;
    // Locks the file as it is (created empty where it is missing); fails with EWOULDBLOCK
    // while another holds its lock.
    virtual Outcome<std::unique_ptr<AppendedFile>> lock(const QByteArray &name) = 0;
    // The file's first maxBytes bytes, or all of a shorter one; fails with ENOENT where
    // there is no such file, and with a refusal where it is not a regular file or not the
    // user's alone.
    virtual Outcome<QByteArray> read(const QByteArray &name, qsizetype maxBytes) const = 0;
    // The names of the files in the store's folder, in no order; none while it is missing.
    // Fails where the folder cannot be read or is not the user's alone.
    virtual Outcome<QList<QByteArray>> list() const = 0;
    // Removes the file where there is one.
    virtual void remove(const QByteArray &name) = 0;
};

} // namespace platform
