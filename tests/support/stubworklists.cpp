/*
 * Holds a directory, the kinds of file listed, the files and the names text in memory, and reads
 * the disk again only when asked to. Changing the directory goes through refreshFiles and so
 * raises refreshCount, while the constructor and setListedKinds list the files without counting. A
 * list put in by hand stays until the next listing replaces it.
 */
#include "tests/support/stubworklists.h"

#include "core/listing/directoryscan.h"
#include "tests/support/testservices.h"

#include <QFile>

namespace {
// As the main window shows it: a directory that cannot be read lists no files.
QList<ListedFile> listed(const QByteArray &directory, FileKinds kinds)
{
    return scanMp3Files(TestServices::machine(), directory, CodePage::Auto, kinds).valueOr({});
}
} // namespace

StubWorkLists::StubWorkLists(const QString &directory) : StubWorkLists(QFile::encodeName(directory))
{}

StubWorkLists::StubWorkLists(QByteArray directory) : m_directory(std::move(directory))
{
    m_files = listed(m_directory, m_kinds);
}

void StubWorkLists::refreshFiles()
{
    m_files = listed(m_directory, m_kinds);
    ++refreshCount;
}

void StubWorkLists::setFiles(const QStringList &names)
{
    m_files.clear();
    for (const QString &name : names)
        m_files.append(listedFileNamed(name));
}

// Counts each call, even one that sets the text already there.
void StubWorkLists::setNamesText(const QString &text)
{
    m_names = text;
    ++namesChangedCount;
}

void StubWorkLists::setDirectory(const QByteArray &directory)
{
    m_directory = directory;
    refreshFiles();
}

void StubWorkLists::setDirectory(const QString &directory)
{
    setDirectory(QFile::encodeName(directory));
}

// A path whose kind cannot be found out is taken as Other and refused like a file. On refusal the
// directory, the files and the count stay as they were.
bool StubWorkLists::openDirectory(const QByteArray &directory)
{
    if (TestServices::machine().kindOf(directory).valueOr(platform::EntryKind::Other) !=
        platform::EntryKind::Directory)
        return false;
    setDirectory(directory);
    return true;
}

void StubWorkLists::setListedKinds(FileKinds kinds)
{
    m_kinds = kinds;
    m_files = listed(m_directory, m_kinds);
}
