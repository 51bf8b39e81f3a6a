#pragma once

#include "core/listing/listedfile.h"

#include <QString>
#include <QStringList>

// What the benchmark needs to run the job's steps: the program's window driven through
// its actions, or the core's commands over stand-in work lists.
class JobDriver {
public:
    virtual ~JobDriver() = default;

    // Makes directory the current one; the file list fills.
    virtual void enterDirectory(const QString &directory) = 0;
    // Runs one command by its action name (READMP3TAG, READTAGS, ADDNUMER, ADDEXTENSIONS,
    // RENAME, READFILENAME, READFROMFILE, REFRESH, the names tools), every box it shows
    // answered with OK. Returns the number of error boxes it showed.
    virtual int runCommand(const QString &action) = 0;
    // The same command without progress reports, for READMP3TAG and RENAME; returns the
    // error boxes as runCommand does. Where the driver reports no progress anyway, the
    // command itself.
    virtual int runWithoutProgress(const QString &action) { return runCommand(action); }
    virtual bool reportsProgress() const { return false; }
    // RENAME without progress reports, and with or without its journal: the difference is
    // what the journal costs. Returns the error boxes as runCommand does.
    virtual int renameQuietly(bool journal) = 0;
    // RENAME up to its question, answered with Cancel: the milliseconds from the command's
    // start until the question (with its preview and pre-flight) is there. Nothing changes.
    virtual double timeRenameQuestion() = 0;
    // Re-reads the current directory, as after a rename done behind the program's back.
    virtual void refreshFiles() = 0;

    virtual QStringList files() const = 0;
    // The listing itself: each file's text is made one at a time, not a list of a million.
    virtual QList<ListedFile> listedFiles() const = 0;
    virtual QString namesText() const = 0;
    // The editor's whole text set at once, as a command does it.
    virtual void setNamesText(const QString &text) = 0;
    // One QPlainTextEdit::setPlainText of the same text: the baseline of the editing
    // commands.
    virtual void setPlainText(const QString &text) { setNamesText(text); }
    // The names a step starts from, set up by the benchmark rather than by a command: the
    // editor's whole text replaced at once.
    virtual void setUpNames(const QString &text) { setPlainText(text); }
    // The bytes the names editor's undo history holds, 0 where there is no editor.
    virtual qsizetype heldByUndoHistory() const { return 0; }
    // The names file READFROMFILE reads, as if the user had chosen it.
    void chooseNamesFile(const QString &path) { m_namesFile = path; }

protected:
    QString m_namesFile;
};
