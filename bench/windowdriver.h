#pragma once

#include "bench/benchservices.h"
#include "bench/jobdriver.h"
#include "ui/app/programwindows.h"

#include <memory>

class ModalBoxes;
class QAction;
class NamesEditor;
class QPlainTextEdit;
class WorkLists;

// The program's own windows, created as the program creates them and shown on the
// offscreen platform. Commands run through the main window's actions; the message boxes
// are answered from outside as they appear, OK to the rename's question.
class WindowDriver : public JobDriver {
public:
    // With subfolders, the window lists the folders below the one entered too, as
    // "Со вложенными папками" does (without remembering it).
    explicit WindowDriver(bool subfolders = false);
    ~WindowDriver() override;

    void enterDirectory(const QString &directory) override;
    int runCommand(const QString &action) override;
    int runWithoutProgress(const QString &action) override;
    int renameQuietly(bool journal) override;
    double timeRenameQuestion() override;
    bool reportsProgress() const override { return true; }
    void refreshFiles() override;
    QStringList files() const override;
    QList<ListedFile> listedFiles() const override;
    QString namesText() const override;
    void setNamesText(const QString &text) override;
    void setPlainText(const QString &text) override;
    void setUpNames(const QString &text) override;
    qsizetype heldByUndoHistory() const override;
    // The window's work lists, for the folders the files are in.
    WorkLists &lists() const;

private:
    QAction *action(const QString &name) const;
    int errorBoxes() const;

    std::unique_ptr<ModalBoxes> m_boxes;
    Windows m_windows;
    NullFileStore m_noJournal;
    NamesEditor *m_editor;
    // A plain-text editor of the names editor's font and size, shown beside the window:
    // what the names editor was before it held its text as lines.
    std::unique_ptr<QPlainTextEdit> m_baseline;
};
