#include "ui/windows/windowworklists.h"

#include "ui/widgets/filelistbox.h"
#include "ui/widgets/nameseditor/namelinesmodel.h"
#include "ui/widgets/nameseditor/nameseditor.h"
#include "ui/windows/currentfolder.h"

WindowWorkLists::WindowWorkLists(CurrentFolder &folder, FileListBox &files, NamesEditor &names)
    : m_folder(folder), m_files(files), m_names(names)
{}

QByteArray WindowWorkLists::currentDirectoryPath() const
{
    return m_folder.directory();
}

QString WindowWorkLists::currentDirectory() const
{
    return m_folder.shownDirectory();
}

QList<ListedFile> WindowWorkLists::listedFiles() const
{
    return m_files.listedFiles();
}

ListedFolders WindowWorkLists::listedFolders() const
{
    // Before the first listing the list holds no table: the current directory alone.
    const ListedFolders &shown = m_files.listedFolders();
    return shown.size() > 0 ? shown : ListedFolders(m_folder.directory());
}

void WindowWorkLists::refreshFiles()
{
    m_folder.refresh();
}

void WindowWorkLists::showNameLine(qsizetype line)
{
    m_names.setCursorPosition({line, 0});
    m_names.setFocus();
}

bool WindowWorkLists::openDirectory(const QByteArray &directory)
{
    return m_folder.open(directory).ok();
}

qsizetype WindowWorkLists::fileCount() const
{
    return m_files.listedFiles().size();
}

qsizetype WindowWorkLists::nameCount() const
{
    return m_names.nameCount();
}

QString WindowWorkLists::namesText() const
{
    return m_names.toPlainText();
}

// One edit step among the typed ones: the user takes a whole command back at once, and the
// commands before it one by one, as far as the editor's history keeps them.
void WindowWorkLists::setNamesText(const QString &text)
{
    m_names.setPlainText(text);
}

// The editor's lines are the names, with an empty last line where the text ends in a
// line break.
NameLines WindowWorkLists::nameLines() const
{
    NameLines names{m_names.lines()->lines(), false};
    if (names.lines.constLast().isEmpty()) {
        names.lines.removeLast();
        names.trailingBreak = !names.lines.isEmpty();
    }
    return names;
}

void WindowWorkLists::setNameLines(NameLines names)
{
    QStringList lines = std::move(names.lines);
    if (!lines.isEmpty() && (names.trailingBreak || lines.constLast().isEmpty()))
        lines.append(QString());
    m_names.setLines(std::move(lines));
}

FileKinds WindowWorkLists::listedKinds() const
{
    return m_folder.fileKinds();
}
