#pragma once

#include <QString>
#include <QStringList>

// What the benchmark needs to run the job's steps: the program's window driven through
// its actions, or the core's commands over stand-in work lists.
class JobDriver {
public:
    virtual ~JobDriver() = default;

    // Makes directory the current one; the file list fills.
    virtual void enterDirectory(const QString &directory) = 0;
    // Runs one command by its action name (READMP3TAG, ADDNUMER, ADDEXTENSIONS, RENAME,
    // READFILENAME), every box it shows answered with OK. Returns the number of error
    // boxes it showed.
    virtual int runCommand(const QString &action) = 0;
    // Re-reads the current directory, as after a rename done behind the program's back.
    virtual void refreshFiles() = 0;

    virtual QStringList files() const = 0;
    virtual QString namesText() const = 0;
    // The editor's whole text set at once, as a command does it.
    virtual void setNamesText(const QString &text) = 0;
    // Progress reports the last command gave (0 where the driver cannot tell).
    virtual qsizetype progressReports() const { return 0; }
};
