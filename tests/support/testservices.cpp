/*
 * Bundles a file system, a journal store in a temporary folder and a clock for the code under
 * test, and looks into the store afterwards. The path and journal getters ask the store for its
 * newest batch on every call, so they follow what commands have written since.
 */
#include "tests/support/testservices.h"

#include "core/journal/journalhistory.h"
#include "core/journal/renamejournal.h"

#include <QFile>

TestServices::TestServices() : TestServices(machine()) {}

// m_folder is declared before m_store and so exists when the store's path is made from it. The
// file system is kept by reference and must outlive this object.
TestServices::TestServices(const platform::FileSystem &fileSystem)
    : m_fileSystem(fileSystem),
      m_store(QFile::encodeName(m_folder.filePath(QStringLiteral("data/kolvane"))))
{}

namespace {
QByteArray newestBatch(const platform::FileStore &store)
{
    // Takes the last id as the newest, so it relies on batchIds listing the oldest first.
    const QList<QByteArray> ids = JournalHistory::batchIds(store);
    return ids.isEmpty() ? QByteArray() : ids.last();
}
} // namespace

QString TestServices::storeFolder() const
{
    return QFile::decodeName(m_store.pathOf({}));
}

QString TestServices::journalPath() const
{
    const QByteArray id = newestBatch(m_store);
    return id.isEmpty() ? QString()
                        : QFile::decodeName(m_store.pathOf(RenameJournal::journalName(id)));
}

QString TestServices::marksPath() const
{
    const QByteArray id = newestBatch(m_store);
    return id.isEmpty() ? QString()
                        : QFile::decodeName(m_store.pathOf(RenameJournal::marksName(id)));
}

std::optional<RenameJournal> TestServices::newestJournal() const
{
    const QByteArray id = newestBatch(m_store);
    if (id.isEmpty())
        return std::nullopt;
    Outcome<RenameJournal> loaded = RenameJournal::load(m_store, id);
    if (!loaded)
        return std::nullopt;
    return std::move(loaded).value();
}

// Removes everything the store lists, marks included; if the listing fails, nothing is removed.
void TestServices::clearJournals()
{
    if (const Outcome<QList<QByteArray>> names = m_store.list(); names) {
        for (const QByteArray &name : names.value())
            m_store.remove(name);
    }
}

const platform::FileSystem &TestServices::machine()
{
    static const platform::PosixFileSystem fileSystem;
    return fileSystem;
}

// Building the services calls machine() first, so its file system is destroyed after them at exit.
TestServices &testServices()
{
    static TestServices services;
    return services;
}
