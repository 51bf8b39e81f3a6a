#pragma once

#include "core/outcome.h"
#include "core/renamejournal.h"

#include <QByteArray>
#include <QFile>
#include <QString>

// The progress marks of a running batch: one byte per pair appended to the marks file as
// each rename ends. Plain writes, no fsync: after the program is killed the marks are in
// the system's cache and read back; after a power loss some may be missing, and then the
// names on disk decide.
class JournalMarks {
public:
    JournalMarks() = default;
    ~JournalMarks() { close(); }
    JournalMarks(const JournalMarks &) = delete;
    JournalMarks &operator=(const JournalMarks &) = delete;

    // Starts a fresh marks file for the batch.
    Outcome<void> open(const QString &path, const QByteArray &batchId);
    void mark(RenameJournal::PairOutcome outcome);
    void close();

private:
    QFile m_file;
};
