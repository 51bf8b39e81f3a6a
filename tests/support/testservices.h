#pragma once

#include "core/base/clock.h"
#include "core/journal/renamejournal.h"
#include "core/platform/posixfilestore.h"
#include "core/platform/posixfilesystem.h"
#include "core/platform/services.h"

#include <QString>
#include <QTemporaryDir>

#include <optional>

// The services a test hands the core: the machine's file system (or one the test gives),
// the rename journal's store in a fresh folder of this test run, never the user's, and the
// steady clock.
class TestServices {
public:
    TestServices();
    explicit TestServices(const platform::FileSystem &fileSystem);
    TestServices(const TestServices &) = delete;
    TestServices &operator=(const TestServices &) = delete;

    operator platform::Services() { return {m_fileSystem, m_store, m_clock}; }
    platform::FileStore &store() { return m_store; }
    const platform::FileSystem &fileSystem() const { return m_fileSystem; }

    // The folder of the store, and the files of its newest journal in it (empty while
    // there is none).
    QString folder() const { return m_folder.path(); }
    QString storeFolder() const;
    QString journalPath() const;
    QString marksPath() const;
    // Removes every journal from the store.
    void clearJournals();
    // The newest journal of the store, read as the program reads it; empty while there is
    // none or it cannot be read.
    std::optional<RenameJournal> newestJournal() const;

    // The machine's own file system, for the helpers that read a folder as the program does.
    static const platform::FileSystem &machine();

private:
    QTemporaryDir m_folder;
    const platform::FileSystem &m_fileSystem;
    platform::PosixFileStore m_store;
    SteadyClock m_clock;
};

// One set of services for a whole suite: a journal written by one command is there for the
// next, as in the program.
TestServices &testServices();
