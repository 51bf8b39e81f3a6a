#include "tests/support/testservices.h"

#include "core/journal/renamejournal.h"

#include <QFile>

TestServices::TestServices() : TestServices(machine()) {}

TestServices::TestServices(const platform::FileSystem &fileSystem)
    : m_fileSystem(fileSystem),
      m_store(QFile::encodeName(m_folder.filePath(QStringLiteral("data/kolvane"))))
{}

QString TestServices::journalPath() const
{
    return QFile::decodeName(m_store.pathOf(RenameJournal::journalName()));
}

QString TestServices::marksPath() const
{
    return QFile::decodeName(m_store.pathOf(RenameJournal::marksName()));
}

const platform::FileSystem &TestServices::machine()
{
    static const platform::PosixFileSystem fileSystem;
    return fileSystem;
}

TestServices &testServices()
{
    static TestServices services;
    return services;
}
