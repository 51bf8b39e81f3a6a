#pragma once

#include "core/base/outcome.h"
#include "core/platform/filesystem.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

namespace platform {
class FileStore;
}

// The record of one rename batch, kept so that the batch can be taken back, also after the
// program was killed in the middle of it. Each batch has files of its own in the store the
// program keeps its journals in (platform::FileStore), named after its batch id, which
// starts with the time the batch began, so that the names sort by time:
//
//   <id>.journal     written whole and atomically (a temporary file, fsync, rename): before
//                    the first rename, again when the batch ends and when it is undone.
//   <id>.marks       appended to as the batch goes, a record per pair, without fsync. It is
//                    locked (flock) while the batch, its undo or its recovery runs, so
//                    another process sees that the batch is in hand.
//   <id>.unfinished  empty; left when the journal's last write failed, so that the next
//                    start settles the batch from its marks without asking.
//
// The journal is text, one record per line. Names are their raw bytes, with control bytes
// (a line feed) and "%" percent-encoded, so that any byte a Linux name may hold survives;
// the fields of a pair are parted by "/", which no file name holds:
//
//   kolvane-rename-journal 1
//   batch 0001766245010123-9f3c...   the start in ms since 1970, 16 digits, "-", 16 hex
//                                    digits; the marks file starts with the same id
//   state running            running | finished | undoing | undone
//   folder /home/u/Music     the folder's path
//   pairs 3                  the number of pair lines that follow
//   D/a.mp3/b.mp3//2049:1835:4096:1766245010123456789
//   F/c.mp3/b.mp3/           outcome / old name / new name / temporary name (or nothing)
//   ?/x.mp3/X.mp3/.kolvane-rename-0123456789abcdef.tmp    [/ identity [/ renamed identity]]
//   D/d.mp3/e.mp3//44:2:4096:1766245010000000000/44:2:4096:1766245012000000000
//   end
//
// The pairs come in the order the batch renames them (RenameOrder), so that taking them back
// last first finds each old name free in time: a chain from its end (b.mp3 → c.mp3 before
// a.mp3 → b.mp3), and a rotation (names that go round, as in a swap) as a run of pairs that
// ends in its opener. The opener is the pair with a temporary name whose new name is the
// old name of the pair before it: its file leaves for the temporary name before the first
// pair of the run and takes its new name after the last; taken back, it goes to the
// temporary name first and home after the pairs before it.
//
// The fifth field, where there is one, is the file's identity as the batch found it before
// renaming: device, inode, size and modification time in ns, in decimal, parted by ":" (it
// may be empty where a sixth follows). The sixth, where there is one, is the file as its
// rename left it, where that differs: the FUSE FAT driver gives a renamed file the time of
// the rename. An undo that renames the file again writes it anew in the journal of the
// batch before. Journals without identities (those of earlier versions) still read, but a
// pair without an identity is never taken back by its names alone.
//
// A batch over a folder and the folders below it (version 2) names its folders after the
// folder line, each once, and each pair starts with the number of its folder in that list
// (from 0); a batch whose pairs are all in its folder is written as version 1 above, so
// the journal of a folder alone stays as it always was:
//
//   kolvane-rename-journal 2
//   batch 0001766245010123-9f3c...
//   state running
//   folder /home/u/Music     the folder the batch was chosen in
//   folders 2                the number of folder lines that follow
//   in /home/u/Music/Кино/1988
//   in /home/u/Music/Кино/1989
//   pairs 2
//   0/D/a.mp3/01 - Intro.mp3//2049:1835:4096:1766245010123456789
//   1/D/a.mp3/01 - Intro.mp3//2049:1836:4096:1766245010123456789
//   end
//
// A journal is read back only as the program writes it: every name a plain file name (not
// empty, no "/" or NUL once decoded, not "." or "..", at most 255 bytes), every temporary
// name of the exact form temporaryName() makes, the folder absolute and clean, and so is
// every folder of the list, which must be the batch's folder or lie below it. One that is
// not is refused whole, and never written again.
//
// Outcome "?" is not known (the batch had not reached the pair, or its mark was lost), "D"
// the rename was done, "F" it failed. The marks file is the batch id and a line feed, then
// one record per pair in journal order: "D" done, "F" failed, or "I" with the file's
// identity after the rename in the fifth field's form and ";" (done, the rename changed the
// identity). A record cut short is no mark. After a crash the names on disk decide what is
// to be done; the outcomes only narrow it (a pair that failed is never taken back).
class RenameJournal {
public:
    enum class State { Running, Finished, Undoing, Undone };
    enum class PairOutcome : char { Unknown = '?', Done = 'D', Failed = 'F' };
    struct Pair {
        QByteArray oldName;
        QByteArray newName;
        // The name the file goes through: for a change of letter case only, and for a
        // rotation's opener; empty for the others.
        QByteArray temporaryName;
        PairOutcome outcome = PairOutcome::Unknown;
        // The renamed file, as the batch found it; undo and recovery move only that file.
        std::optional<platform::FileIdentity> identity = std::nullopt;
        // The file as its rename left it, where that differs from identity (a new
        // modification time), or as a later undo left it.
        std::optional<platform::FileIdentity> renamedIdentity = std::nullopt;
        // The folder the file is in: its place in folders.
        quint32 folder = 0;
        bool operator==(const Pair &) const = default;

        // The file as it should be found under the new name now.
        const std::optional<platform::FileIdentity> &currentIdentity() const
        {
            return renamedIdentity ? renamedIdentity : identity;
        }
    };

    QByteArray batchId;
    State state = State::Running;
    // The folder the batch was chosen in: the folder alone, or the top of the folders below
    // it that the batch renamed in.
    QByteArray folder;
    // The folders the pairs are in, each an absolute path, once; empty for a batch in the
    // folder alone, whose pairs all name it.
    QList<QByteArray> folders;
    QList<Pair> pairs;

    // The folder of a pair, as the renames reach it.
    const QByteArray &folderOf(const Pair &pair) const;
    // The place in folders of a folder whose pairs come next, for a batch that adds each of
    // its folders once: 0 for the batch's own folder, which needs no list while it is alone
    // and heads the list once there is one; another is added behind those before, without a
    // search through them (a collection has tens of thousands).
    quint32 addFolder(const QByteArray &path);

    // A fresh journal for a batch in folder begun at when: a new batch id, state running.
    static RenameJournal
    begin(const QByteArray &folder,
          std::chrono::system_clock::time_point when = std::chrono::system_clock::now());
    // A temporary name for a letter-case-only change or a rotation's opener, unlikely to
    // exist anywhere:
    // ".kolvane-rename-", 16 lower-case hex digits, ".tmp".
    static QByteArray temporaryName();
    // Whether name has exactly that form.
    static bool isTemporaryName(QByteArrayView name);

    // The names of a batch's files within the store; the batch id of a journal's name
    // (empty for another file).
    static QByteArray journalName(const QByteArray &batchId);
    static QByteArray marksName(const QByteArray &batchId);
    static QByteArray unfinishedName(const QByteArray &batchId);
    static QByteArray batchIdOf(const QByteArray &fileName);
    // Where a batch's journal is, as the user is told.
    static QString journalPath(const platform::FileStore &store, const QByteArray &batchId);
    // When the batch began, from its id; invalid for an id without a time.
    QDateTime startedAt() const;

    // Writes the journal whole and atomically, flushed to disk.
    Outcome<void> save(platform::FileStore &store) const;
    // Reads a batch's journal with the outcomes of its marks applied where the journal does
    // not know them. Fails with ENOENT when there is none; with the reason, naming the
    // journal, when it cannot be read as one (cut short, edited, holding a name the program
    // never writes, not a regular file, over the size limit), or when it or its marks are
    // not the user's alone (the store's refusals, storerefusal.h).
    static Outcome<RenameJournal> load(const platform::FileStore &store, const QByteArray &batchId);
    // The state of a batch's saved journal without reading its pairs; empty when there is
    // none or it cannot be read.
    static std::optional<State> savedState(const platform::FileStore &store,
                                           const QByteArray &batchId);
    // Removes the marks file once its outcomes are in the journal.
    void dropMarks(platform::FileStore &store) const;
    // Puts the journal in state and saves it; once saved, its marks are no longer needed.
    // Where the save fails, the batch is marked unfinished.
    Outcome<void> settle(State newState, platform::FileStore &store);
    // Whether the journal's last write failed (see settle).
    bool isUnfinished(const platform::FileStore &store) const;
    // Removes every file of the batch from the store.
    void remove(platform::FileStore &store) const;

    // The journal's text, whole; save() writes the same text in pieces.
    QByteArray serialize() const;
    static std::optional<RenameJournal> parse(const QByteArray &data);
    // Applies the marks file's contents: outcomes in pair order, with the identities the
    // renames left, for this batch only; only the pairs whose outcome is not known take them.
    void applyMarks(const QByteArray &marks);
    // A pair's record in the marks file (see above): its outcome, and for a done pair the
    // identity its rename left where that differs from the one the batch found.
    static void appendMark(QByteArray &marks, PairOutcome outcome,
                           const platform::FileIdentity *renamed = nullptr);

    qsizetype countOutcome(PairOutcome outcome) const;
    bool operator==(const RenameJournal &) const = default;

private:
    // Gives the text to sink piece by piece, in order; false as soon as sink refuses one.
    bool writeTo(const std::function<bool(QByteArrayView)> &sink) const;
};
