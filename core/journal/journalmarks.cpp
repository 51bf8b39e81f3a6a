/*
 * Gathers outcome marks in memory and appends them in groups to the batch's marks file, which is
 * given up once a write fails.
 */
#include "core/journal/journalmarks.h"

#include "core/journal/storerefusal.h"

Outcome<void> JournalMarks::open(platform::FileStore &store, const QByteArray &batchId)
{
    close();
    m_pending.clear();
    m_pendingPairs = 0;
    if (Outcome<void> made = store.makeFolder(); !made)
        return wordStoreRefusal(made.failure(), store, {});
    Outcome<std::unique_ptr<platform::AppendedFile>> file =
        store.startAppending(RenameJournal::marksName(batchId));
    if (!file)
        return wordStoreRefusal(file.failure(), store, RenameJournal::marksName(batchId));
    m_file = std::move(file).value();
    // applyMarks ignores marks that do not begin with this line.
    if (Outcome<void> written = m_file->append(batchId + '\n'); !written) {
        m_file.reset();
        return written;
    }
    return {};
}

void JournalMarks::mark(RenameJournal::PairOutcome outcome, const platform::FileIdentity *renamed)
{
    // A mark that cannot be written only narrows less after a crash: the disk decides then.
    RenameJournal::appendMark(m_pending, outcome, renamed);
    if (++m_pendingPairs >= 64)
        flush();
}

void JournalMarks::flush()
{
    // Records match pairs by position, so a group written after a lost one would be read as the
    // lost pairs' outcomes; dropping the file prevents that.
    if (m_file && !m_pending.isEmpty() && !m_file->append(m_pending))
        m_file.reset();
    m_pending.clear();
    m_pendingPairs = 0;
}

void JournalMarks::close()
{
    // Must come before the reset, since flush writes through m_file.
    flush();
    m_file.reset();
}
