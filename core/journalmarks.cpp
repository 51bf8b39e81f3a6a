#include "core/journalmarks.h"

#include <QDir>
#include <QFileInfo>

Outcome<void> JournalMarks::open(const QString &path, const QByteArray &batchId)
{
    close();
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
    const char byte = char(outcome);
    if (m_file.isOpen() && m_file.write(&byte, 1) != 1)
        close();
}

void JournalMarks::close()
{
    m_file.close();
}
