#pragma once

#include "core/listing/worklists.h"
#include "core/platform/filesystem.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QWidget>

// Work lists over a real, shown editor and a plain file list, wired the way the main
// window wires its controls: every change of the editor's text and every re-read of the
// files applies the availability rules to two counter labels. Stands in for the main
// window where the core's steps are timed on their own.
class BenchWorkLists : public WorkLists {
public:
    explicit BenchWorkLists(const platform::FileSystem &fileSystem);

    QByteArray currentDirectoryPath() const override { return m_directory; }
    QList<ListedFile> listedFiles() const override { return m_files; }
    void refreshFiles() override;
    bool openDirectory(const QByteArray &directory) override
    {
        m_directory = directory;
        refreshFiles();
        return true;
    }
    QString namesText() const override { return m_editor->toPlainText(); }
    void setNamesText(const QString &text) override { m_editor->setPlainText(text); }

    void setDirectory(const QString &directory);
    QPlainTextEdit *editor() const { return m_editor; }

private:
    void applyRules();

    const platform::FileSystem &m_fileSystem;
    QWidget m_window;
    QPlainTextEdit *m_editor;
    QLabel *m_filesCounter;
    QLabel *m_namesCounter;
    QByteArray m_directory;
    QList<ListedFile> m_files;
};
