#include "core/journal/journalmarks.h"

#include <QDir>
#include <QFileInfo>

Outcome<void> JournalMarks::open(const QString &path, const QByteArray &batchId)
{
    close();
    m_pending.clear();
    QDir().mkpath(QFileInfo(path).absolutePath());
    m_file.setFileName(path);
    // Unbuffered: every mark is one write to the system, so it outlives the program.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return Failure{0, m_file.errorString()};
    const QByteArray header = batchId + '\n';
    if (m_file.write(header) != header.size()) {
        const Failure failure{0, m_file.errorString()};
        close();
        return failure;
    }
    return {};
}

void JournalMarks::mark(RenameJournal::PairOutcome outcome)
{
    // A mark that cannot be written only narrows less after a crash: the disk decides then.
    m_pending += char(outcome);
    if (m_pending.size() >= 64)
        flush();
}

void JournalMarks::flush()
{
    if (m_file.isOpen() && !m_pending.isEmpty() && m_file.write(m_pending) != m_pending.size())
        m_file.close();
    m_pending.clear();
}

void JournalMarks::close()
{
    flush();
    m_file.close();
}
