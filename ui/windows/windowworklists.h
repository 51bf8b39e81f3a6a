#pragma once

#include "core/listing/worklists.h"

class CurrentFolder;
class FileListBox;
class NamesEditor;

// The work lists over the main window's controls: the current directory of its
// CurrentFolder, the files of its file list and the names in its editor. The core's
// commands read and change the window through this alone.
class WindowWorkLists : public WorkLists {
public:
    WindowWorkLists(CurrentFolder &folder, FileListBox &files, NamesEditor &names);

    QByteArray currentDirectoryPath() const override;
    QString currentDirectory() const override;
    QList<ListedFile> listedFiles() const override;
    ListedFolders listedFolders() const override;
    void refreshFiles() override;
    bool openDirectory(const QByteArray &directory) override;
    QString namesText() const override;
    void setNamesText(const QString &text) override;
    NameLines nameLines() const override;
    void setNameLines(NameLines names) override;
    void showNameLine(qsizetype line) override;
    qsizetype fileCount() const override;
    qsizetype nameCount() const override;
    // What the "Тип файлов" menu chose for the folder's listing.
    FileKinds listedKinds() const override;

private:
    CurrentFolder &m_folder;
    FileListBox &m_files;
    NamesEditor &m_names;
};
