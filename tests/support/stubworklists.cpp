#include "tests/support/stubworklists.h"

#include "core/directoryscan.h"

namespace {
// As the main window shows it: a directory that cannot be read lists no files.
QStringList listed(const QString &directory)
{
    Outcome<QStringList> files = scanMp3Files(directory);
    return files ? std::move(files).value() : QStringList();
}
} // namespace

StubWorkLists::StubWorkLists(QString directory) : m_directory(std::move(directory))
{
    m_files = listed(m_directory);
}

void StubWorkLists::refreshFiles()
{
    m_files = listed(m_directory);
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
