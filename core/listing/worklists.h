#pragma once

#include "core/listing/filekinds.h"
#include "core/listing/listedfile.h"
#include "core/listing/listedfolders.h"
#include "core/listing/namelines.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The three work lists every command reads and changes: the current directory, the file
// list shown beside the editor and the names list typed or generated in the editor. A name
// and a file belong together by position alone. The main window implements this over its
// controls; tests implement it in memory.
//
// The names list is the editor's whole text. Commands that rewrite every line hand the
// editor the new text in one call, which keeps them linear on very long lists and gives
// the user a single change notification and a single undo step.
class WorkLists {
public:
    virtual ~WorkLists() = default;

    // The current directory by its path's bytes, as the commands reach its files: a folder
    // whose name is not UTF-8 is never taken for one whose name reads the same.
    virtual QByteArray currentDirectoryPath() const = 0;
    // The current directory as people read it (shownFolderPath); the default shows it in
    // Windows-1251 where it is not UTF-8.
    virtual QString currentDirectory() const;
    // The listed files, in list order, each with its name's bytes, its shown text and its
    // folder's row in listedFolders().
    virtual QList<ListedFile> listedFiles() const = 0;
    // The folders the listed files are in: the current directory alone (the default), or
    // with the folders below it where the list shows them too.
    virtual ListedFolders listedFolders() const { return ListedFolders(currentDirectoryPath()); }
    // Their shown names, in list order.
    QStringList files() const { return shownNames(listedFiles()); }
    // The kinds of file the list shows; the extension ADDEXTENSIONS adds and the rename
    // preview looks for follow it.
    virtual FileKinds listedKinds() const { return FileKinds::Mp3Only; }
    // Re-reads the current directory into the file list and raises files changed.
    virtual void refreshFiles() = 0;
    // Makes directory the current one and reads its files, as choosing it would; false
    // when it cannot be opened.
    virtual bool openDirectory(const QByteArray &directory) = 0;

    virtual QString namesText() const = 0;
    // Replaces the editor's whole text; raises names changed.
    virtual void setNamesText(const QString &text) = 0;
    // The names list as its lines. The defaults go through the text; an editor that holds
    // lines hands them over without building one.
    virtual NameLines nameLines() const { return NameLines::fromText(namesText()); }
    // Replaces the whole list as setNamesText(lines.toText()) does.
    virtual void setNameLines(NameLines lines) { setNamesText(lines.toText()); }

    // Puts the editor's cursor on a line of the names (from 0), where a box has just told
    // the user of it. The default does nothing.
    virtual void showNameLine(qsizetype line) { Q_UNUSED(line); }

    // The counts; the defaults go through the lists, an implementation may answer faster.
    virtual qsizetype fileCount() const { return listedFiles().size(); }
    virtual qsizetype nameCount() const;
};
