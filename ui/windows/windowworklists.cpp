#include "ui/windows/windowworklists.h"

#include "ui/widgets/filelistbox.h"
#include "ui/windows/currentfolder.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>

WindowWorkLists::WindowWorkLists(CurrentFolder &folder, FileListBox &files, QPlainTextEdit &names)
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

void WindowWorkLists::refreshFiles()
{
    m_folder.refresh();
}

bool WindowWorkLists::openDirectory(const QByteArray &directory)
{
    return m_folder.open(directory).ok();
}

qsizetype WindowWorkLists::fileCount() const
{
    return m_files.listedFiles().size();
}

// The editor's blocks are its lines; a last line that is empty is not counted. Reading
// the block count keeps typing fast on long lists.
qsizetype WindowWorkLists::nameCount() const
{
    const QTextDocument *document = m_names.document();
    const int blocks = document->blockCount();
    return document->lastBlock().length() <= 1 ? blocks - 1 : blocks;
}

QString WindowWorkLists::namesText() const
{
    // The raw text keeps every character as typed (plain text would turn no-break spaces
    // into blanks); only the block separators become line feeds.
    QString text = m_names.document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

// One edit step: the user can undo a whole command at once. Only the last command stays
// undoable: every replacement keeps the removed and the inserted text in the undo history,
// some 20 MB per command at 100,000 lines, which would otherwise pile up for as long as
// the program runs.
void WindowWorkLists::setNamesText(const QString &text)
{
    m_names.document()->clearUndoRedoStacks();
    QTextCursor cursor(m_names.document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.insertText(text);
    cursor.endEditBlock();
}

FileKinds WindowWorkLists::listedKinds() const
{
    return m_folder.fileKinds();
}
