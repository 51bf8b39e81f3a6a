#include "cli/consoleworklists.h"

#include "core/listing/directoryscan.h"

ConsoleWorkLists::ConsoleWorkLists(const platform::FileSystem &fileSystem, CodePage namesPage,
                                   FileKinds kinds)
    : m_fileSystem(fileSystem), m_namesPage(namesPage), m_kinds(kinds)
{}

Outcome<void> ConsoleWorkLists::open(const QByteArray &folder)
{
    Outcome<QList<ListedFile>> files = scanMp3Files(m_fileSystem, folder, m_namesPage, m_kinds);
    if (!files)
        return files.failure();
    m_folder = folder;
    m_files = std::move(files).value();
    return {};
}

// A folder that can no longer be read keeps the listing it had.
void ConsoleWorkLists::refreshFiles()
{
    if (Outcome<QList<ListedFile>> files =
            scanMp3Files(m_fileSystem, m_folder, m_namesPage, m_kinds))
        m_files = std::move(files).value();
}
