#pragma once

#include "core/base/outcome.h"
#include "core/listing/worklists.h"
#include "core/platform/filesystem.h"

// The work lists of the command line, in memory: the folder given, its files as the window
// lists them (the kinds and the code page of the options, and with --subfolders every folder
// below it, as the window's "Со вложенными папками" lists them), and the names as lines,
// which the steps build and the rename reads. Nobody is shown them: a re-read only reads.
class ConsoleWorkLists : public WorkLists {
public:
    ConsoleWorkLists(const platform::FileSystem &fileSystem, CodePage namesPage, FileKinds kinds,
                     bool subfolders = false);

    // Makes folder the current one and reads its files; the reason where it cannot.
    Outcome<void> open(const QByteArray &folder);
    // The folders below that could not be read and were left out of the last listing, by
    // their paths below the folder.
    const QList<QByteArray> &unreadableFolders() const { return m_unreadable; }

    QByteArray currentDirectoryPath() const override { return m_folder; }
    QList<ListedFile> listedFiles() const override { return m_files; }
    ListedFolders listedFolders() const override { return m_folders; }
    FileKinds listedKinds() const override { return m_kinds; }
    void refreshFiles() override;
    bool openDirectory(const QByteArray &directory) override { return open(directory).ok(); }

    QString namesText() const override { return m_names.toText(); }
    void setNamesText(const QString &text) override { m_names = NameLines::fromText(text); }
    NameLines nameLines() const override { return m_names; }
    void setNameLines(NameLines lines) override { m_names = std::move(lines); }

    qsizetype fileCount() const override { return m_files.size(); }
    qsizetype nameCount() const override { return m_names.lines.size(); }

private:
    Outcome<void> read(const QByteArray &folder);

    const platform::FileSystem &m_fileSystem;
    CodePage m_namesPage;
    FileKinds m_kinds;
    bool m_subfolders;
    QByteArray m_folder;
    QList<ListedFile> m_files;
    ListedFolders m_folders;
    QList<QByteArray> m_unreadable;
    NameLines m_names;
};
