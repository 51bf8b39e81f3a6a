/*
 * Lets a run use either the real POSIX store or one that accepts every append without keeping a
 * byte; services() makes the choice for each call.
 */
#include "bench/benchservices.h"

#include <QFile>
#include <QStandardPaths>

#include <cerrno>

namespace {

class NullAppendedFile : public platform::AppendedFile {
public:
    Outcome<void> append(QByteArrayView) override { return {}; }
};

} // namespace

Outcome<std::unique_ptr<platform::AppendedFile>> NullFileStore::startAppending(const QByteArray &)
{
    return std::unique_ptr<platform::AppendedFile>(std::make_unique<NullAppendedFile>());
}

Outcome<QByteArray> NullFileStore::read(const QByteArray &, qsizetype) const
{
    // ENOENT makes a read look like one of a file never written, which agrees with the empty
    // list().
    return Failure::fromErrno(ENOENT);
}

BenchServices::BenchServices()
    : m_store(
          QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)))
{}

platform::Services BenchServices::services(bool journal)
{
    if (journal)
        return {m_fileSystem, m_store, m_clock};
    return {m_fileSystem, m_noStore, m_clock};
}
