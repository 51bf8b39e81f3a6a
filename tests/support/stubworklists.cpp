#include "tests/support/stubworklists.h"

#include "core/directoryscan.h"

#include <QFileInfo>

StubWorkLists::StubWorkLists(QString directory) : m_directory(std::move(directory))
{
    m_files = scanMp3Files(m_directory);
}

void StubWorkLists::refreshFiles()
{
    m_files = scanMp3Files(m_directory);
    ++refreshCount;
}

void StubWorkLists::setNamesText(const QString &text)
{
    m_names = text;
    ++namesChangedCount;
}

void StubWorkLists::setDirectory(const QString &directory)
{
    m_directory = directory;
    refreshFiles();
}

bool StubWorkLists::openDirectory(const QString &directory)
{
    if (!QFileInfo(directory).isDir())
        return false;
    setDirectory(directory);
    return true;
}
