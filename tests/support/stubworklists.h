#pragma once

#include "core/listing/worklists.h"

// Work lists in memory over a real directory: the file list is read from the disk the way
// the main window reads it, the names list is a plain string.
class StubWorkLists : public WorkLists {
public:
    explicit StubWorkLists(const QString &directory);
    explicit StubWorkLists(QByteArray directory);

    QByteArray currentDirectoryPath() const override { return m_directory; }
    QList<ListedFile> listedFiles() const override { return m_files; }
    ListedFolders listedFolders() const override
    {
        return m_folders.size() > 0 ? m_folders : ListedFolders(m_directory);
    }
    void refreshFiles() override;
    bool openDirectory(const QByteArray &directory) override;
    QString namesText() const override { return m_names; }
    void setNamesText(const QString &text) override;
    FileKinds listedKinds() const override { return m_kinds; }

    void setDirectory(const QByteArray &directory);
    void setDirectory(const QString &directory);
    // Stands in for a listing taken before the directory changed behind the program's back.
    void setListedFiles(const QList<ListedFile> &files) { m_files = files; }
    // The same for files with UTF-8 names.
    void setFiles(const QStringList &names);
    // Lists the directory again with the kinds of file given, as the "Тип файлов" menu does.
    void setListedKinds(FileKinds kinds);
    // Lists the directory again with every folder below it, or without, as "Со вложенными
    // папками" does.
    void setSubfolders(bool on);
    // Stands in for a listing of several folders taken before the disk changed.
    void setListedFolders(const ListedFolders &folders) { m_folders = folders; }

    int refreshCount = 0;
    int namesChangedCount = 0;

private:
    void list();

    QByteArray m_directory;
    FileKinds m_kinds = FileKinds::Mp3Only;
    bool m_subfolders = false;
    QList<ListedFile> m_files;
    ListedFolders m_folders;
    QString m_names;
};
