#pragma once

#include "core/base/outcome.h"
#include "core/journal/renamejournal.h"
#include "core/platform/filestore.h"

#include <QByteArray>

#include <memory>

// The progress marks of a running batch: one record per pair appended to the marks file as
// the renames end (a byte, or the file's identity where its rename changed it), gathered
// into one write per 64 pairs. Plain writes, no fsync: after the program is killed the
// marks written are in the system's cache and read back; the pairs of the last unwritten
// group, and after a power loss perhaps more, have no mark, and for them the names on disk
// decide.
class JournalMarks {
public:
    JournalMarks() = default;
    ~JournalMarks() { close(); }
    JournalMarks(const JournalMarks &) = delete;
    JournalMarks &operator=(const JournalMarks &) = delete;

    // Starts a fresh marks file for the batch in the store and holds its lock until closed:
    // while it is held, no other process takes the batch for one to recover.
    Outcome<void> open(platform::FileStore &store, const QByteArray &batchId);
    // The next pair's outcome; for a done pair, renamed is the identity its rename left
    // where that differs from the one the journal holds (else null).
    void mark(RenameJournal::PairOutcome outcome, const platform::FileIdentity *renamed = nullptr);
    // Writes the marks not yet written; the lock stays.
    void flush();
    void close();

private:
    std::unique_ptr<platform::AppendedFile> m_file;
    QByteArray m_pending;
    int m_pendingPairs = 0;
};
