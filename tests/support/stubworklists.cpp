/*
 * Keeps a listing of a real directory in memory and rereads it whenever the directory, the kinds
 * or the subfolder switch changes. list() does the reading for all of these, while the setters
 * that stand in for an old listing change the memory alone, so their effect lasts until the next
 * reread.
 */
#include "tests/support/stubworklists.h"

#include "core/listing/directoryscan.h"
#include "core/listing/treescan.h"
#include "tests/support/testservices.h"

#include <QFile>

// As the main window shows it: a directory that cannot be read lists no files.
void StubWorkLists::list()
{
    if (!m_subfolders) {
        m_files =
            scanMp3Files(TestServices::machine(), m_directory, CodePage::Auto, m_kinds).valueOr({});
        m_folders = ListedFolders(m_directory);
        return;
    }
    DirectoryListing listing =
        scanTree(TestServices::machine(), m_directory, CodePage::Auto, m_kinds).valueOr({});
    m_files = std::move(listing.mp3Files);
    // A scan that failed or found no folders still leaves the directory itself as the one listed
    // folder.
    m_folders = listing.folders.size() > 0 ? listing.folders : ListedFolders(m_directory);
}

StubWorkLists::StubWorkLists(const QString &directory) : StubWorkLists(QFile::encodeName(directory))
{}

StubWorkLists::StubWorkLists(QByteArray directory) : m_directory(std::move(directory))
{
    list();
}

void StubWorkLists::refreshFiles()
{
    // Counted here and not in list(), so a change of directory raises the count, but construction
    // and a change of kinds do not.
    list();
    ++refreshCount;
}

void StubWorkLists::setFiles(const QStringList &names)
{
    // The disk is not read, so the names need not exist there.
    m_files.clear();
    m_folders = ListedFolders(m_directory);
    for (const QString &name : names)
        m_files.append(listedFileNamed(name));
}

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

bool StubWorkLists::openDirectory(const QByteArray &directory)
{
    // A kind that cannot be read counts as Other, so the call returns false and the present
    // listing stays.
    if (TestServices::machine().kindOf(directory).valueOr(platform::EntryKind::Other) !=
        platform::EntryKind::Directory)
        return false;
    setDirectory(directory);
    return true;
}

void StubWorkLists::setListedKinds(FileKinds kinds)
{
    m_kinds = kinds;
    list();
}

void StubWorkLists::setSubfolders(bool on)
{
    m_subfolders = on;
    list();
}
