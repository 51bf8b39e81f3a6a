#pragma once

#include "core/base/clock.h"
#include "core/platform/posixfilestore.h"
#include "core/platform/posixfilesystem.h"
#include "core/platform/services.h"

// A store that keeps nothing: every write succeeds and nothing is ever there to read. With
// it the rename runs without a journal, which shows what the journal costs.
class NullFileStore : public platform::FileStore {
public:
    QByteArray pathOf(const QByteArray &name) const override { return name; }
    Outcome<void> makeFolder() override { return {}; }
    Outcome<void> writeWhole(const QByteArray &, const Pieces &) override { return {}; }
    Outcome<std::unique_ptr<platform::AppendedFile>> startAppending(const QByteArray &) override;
    Outcome<std::unique_ptr<platform::AppendedFile>> lock(const QByteArray &name) override
    {
        return startAppending(name);
    }
    Outcome<QByteArray> read(const QByteArray &, qsizetype) const override;
    Outcome<QList<QByteArray>> list() const override { return QList<QByteArray>(); }
    void remove(const QByteArray &) override {}
};

// What the benchmark hands the core: the real file system, the journal in the program's
// data folder as the user gets it (the benchmark points that folder at its own disk), or
// no journal at all.
class BenchServices {
public:
    BenchServices();
    BenchServices(const BenchServices &) = delete;
    BenchServices &operator=(const BenchServices &) = delete;

    platform::Services services(bool journal = true);
    const platform::FileSystem &fileSystem() const { return m_fileSystem; }

private:
    platform::PosixFileSystem m_fileSystem;
    platform::PosixFileStore m_store;
    NullFileStore m_noStore;
    SteadyClock m_clock;
};
