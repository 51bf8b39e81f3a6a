/*
 * Forwards list and editor requests inline to one BenchWorkLists; commands and the timed rename
 * are defined out of line and use the same services and lists.
 */
#pragma once

#include "bench/benchdialogs.h"
#include "bench/benchservices.h"
#include "bench/benchworklists.h"
#include "bench/jobdriver.h"

// The core's commands run directly over BenchWorkLists, with every box answered by
// BenchDialogs: the program's steps without its main window.
class CoreDriver : public JobDriver {
public:
    void enterDirectory(const QString &directory) override { m_lists.setDirectory(directory); }
    int runCommand(const QString &action) override;
    int renameQuietly(bool journal) override;
    double timeRenameQuestion() override;
    void refreshFiles() override { m_lists.refreshFiles(); }
    QStringList files() const override { return m_lists.files(); }
    QList<ListedFile> listedFiles() const override { return m_lists.listedFiles(); }
    QString namesText() const override { return m_lists.namesText(); }
    void setNamesText(const QString &text) override { m_lists.setNamesText(text); }
    void setPlainText(const QString &text) override { m_lists.editor()->setPlainText(text); }

private:
    // Must stay declared before m_lists, whose initializer takes a reference to this member's file
    // system: members are built in declaration order and destroyed in reverse.
    BenchServices m_services;
    BenchWorkLists m_lists{m_services.fileSystem()};
    BenchDialogs m_dialogs;
};
