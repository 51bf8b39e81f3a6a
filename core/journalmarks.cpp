#include "core/journalmarks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

JournalMarks::~JournalMarks()
{
    close();
}

Outcome<void> JournalMarks::open(const QString &path, const QByteArray &batchId)
{
    close();
    QDir().mkpath(QFileInfo(path).absolutePath());
    m_fd = ::open(QFile::encodeName(path).constData(),
                  O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0600);
    if (m_fd < 0)
        return Failure::fromErrno(errno);
    const QByteArray header = batchId + '\n';
    if (::write(m_fd, header.constData(), size_t(header.size())) != header.size()) {
        const Failure failure = Failure::fromErrno(errno ? errno : ENOSPC);
        close();
        return failure;
    }
    return {};
}

void JournalMarks::mark(RenameJournal::PairOutcome outcome)
{
    // A mark that cannot be written only narrows less after a crash: the disk decides then.
    const char byte = char(outcome);
    if (m_fd >= 0 && ::write(m_fd, &byte, 1) != 1)
        close();
}

void JournalMarks::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}
