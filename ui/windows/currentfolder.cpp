#include "ui/windows/currentfolder.h"

#include "ui/widgets/busycursor.h"

#include <QDir>
#include <QFileInfo>

CurrentFolder::CurrentFolder(const platform::FileSystem &fileSystem, QObject *parent)
    : QObject(parent), m_fileSystem(fileSystem)
{}

bool CurrentFolder::open(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isDir())
        return false;
    m_directory = QDir::cleanPath(info.absoluteFilePath());
    read();
    return true;
}

void CurrentFolder::refresh()
{
    if (!m_directory.isEmpty())
        read();
}

void CurrentFolder::read()
{
    // Reading a folder of many thousand files and filling the lists with them takes a
    // moment; the wait cursor lasts until every list shows the new directory.
    const BusyCursor busy;
    // One reading gives both lists: a folder of 100,000 files is read once, not once for
    // its files and again for its few subdirectories. A directory that cannot be read shows
    // as empty.
    emit listed(m_directory,
                scanDirectory(m_fileSystem, m_directory, m_namesPage, m_kinds).valueOr({}));
}
