#pragma once

#include "core/base/outcome.h"

#include <QByteArray>
#include <QList>

#include <functional>

namespace platform {

// One change among a folder's entries, as the system told it. Names are the entries' own
// bytes.
struct FolderChange {
    enum class Kind : unsigned char {
        Appeared, // made in the folder or moved into it
        Left,     // removed, or moved out of the folder
        Renamed,  // moved within the folder, from oldName to name; an entry that had the
                  // name before is gone (a rename may replace it)
    };
    Kind kind = Kind::Appeared;
    QByteArray name; // the name it has now (Appeared, Renamed) or had (Left)
    QByteArray oldName;
    bool directory = false;
    // It came while the watch was paused for the program's own renames (FolderWatch::pause):
    // held against the renames the program did, what is left of these is another's doing.
    bool whilePaused = false;
    // The folder it happened in, by its path below the watched one (watchBelow); empty for
    // the watched folder itself. A rename from one of them into another comes as one
    // change, from oldName in oldFolder to name in folder.
    QByteArray folder = {};
    QByteArray oldFolder = {};

    bool operator==(const FolderChange &) const = default;
};

// What changed in a folder since it was last asked, in the order it happened.
struct FolderChanges {
    QList<FolderChange> changes;
    // The system lost count (its queue ran over, the folder itself was moved or removed):
    // anything may have changed, and only reading the folder again tells what.
    bool overflowed = false;

    bool isEmpty() const { return changes.isEmpty() && !overflowed; }
};

// Watches the entries of one folder, and of folders below it where asked, for the changes
// other programs make, so that a listing of them can follow them. The program's start-up builds the
// one it runs on (inotifyfolderwatch.h); tests build their own. The folder is known by its path's
// bytes, so one whose name is not UTF-8 is watched as any other. Changes come through the event
// loop of the thread the watch was made on.
class FolderWatch {
public:
    // Called from the event loop when changes have come that were not paused for; they
    // wait for takeChanges().
    using Listener = std::function<void()>;

    virtual ~FolderWatch() = default;

    // Watches the folder at path from now on, in place of any before it; what had not been
    // taken of that one is gone. Fails with the system's error number where the folder
    // cannot be watched (it is gone, the system's limit of watches is reached): then none is.
    virtual Outcome<void> watch(const QByteArray &path) = 0;
    // Watches the folders below the watched one too, each by its path below it, in place of
    // those below it watched before: in the order given, at most maxFoldersBelow of them;
    // how many are watched. A folder that cannot be watched is passed over.
    virtual qsizetype watchBelow(const QList<QByteArray> &paths) = 0;
    // Watches are a limit of each user, shared with every other program that watches:
    // a listing of a larger tree follows the rest on F5 alone.
    static constexpr qsizetype maxFoldersBelow = 1000;
    // Watches nothing more.
    virtual void stop() = 0;
    virtual void setListener(Listener listener) = 0;

    // Whether changes wait to be taken, the ones the system has queued and not yet told
    // included: asked before a command that relies on the listing.
    virtual bool hasChanges() = 0;
    virtual FolderChanges takeChanges() = 0;
    // Forgets every change so far, those paused for too: the caller is about to read the
    // folder, which sees all of them.
    virtual void forget() = 0;

    // While the program renames in the folder itself, the listener stays quiet; what
    // changes meanwhile is kept, marked whilePaused, as far as the system's queue holds
    // it (beyond that the changes come back as overflowed). resume() calls the listener
    // where anything is waiting by then.
    virtual void pause() = 0;
    virtual void resume() = 0;
};

} // namespace platform
