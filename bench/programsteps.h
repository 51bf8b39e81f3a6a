#pragma once

#include "bench/mp3set.h"

#include <QHash>
#include <QMap>
#include <QString>

#include <functional>
#include <memory>

class JobDriver;

// Times the program's own steps of the whole job on one generated directory: enter the
// directory (file list filled), READMP3TAG, ADDNUMER, ADDEXTENSIONS, RENAME, and on their
// own READFILENAME and one setPlainText of the whole names text (the editor baseline),
// and apart from the passes READTAGS.
// Each step is checked for the result it must give, so a fast but wrong step shows up as
// a failure rather than a good figure.
class ProgramSteps {
public:
    // directory holds fileCount files of writeMp3Set.
    ProgramSteps(QString directory, int fileCount, std::unique_ptr<JobDriver> driver);
    ~ProgramSteps();

    enum class Cache {
        Warm, // every step, on whatever the caches hold from the passes before
        // The whole job's steps alone, the page cache dropped (dropPageCache()) just before
        // entering the directory, as on the first opening of a folder; each step's name
        // ends in ".cold".
        Cold,
        // The whole job's steps alone on a warm cache, none of the references held against
        // them (the editor baseline, the names tools, the progress and journal rows): the
        // process's peak memory is then the job's.
        WarmJobOnly,
    };

    // One timed pass, step name to milliseconds; afterwards the files get their old names
    // back (not timed). Throws std::runtime_error when a step gives a wrong result or the
    // page cache cannot be dropped for a cold pass.
    QMap<QString, double> run(Cache cache = Cache::Warm);
    // READTAGS alone, with its dialog's first pattern, over the whole folder: warm after an
    // untimed READTAGS, or cold after the page cache is dropped. Not part of the job, and
    // timed apart from its passes, so that what its fields hold is not the job's memory.
    double timeReadTags(Cache cache);
    // The bytes the names editor's undo history holds now.
    qsizetype heldByUndoHistory() const;

private:
    double timeCommand(const QString &action, bool withProgress = true);
    // Gives the i-th listed file, written for indices[i], its old name back from newName(i).
    void restoreNames(const QList<int> &indices, const std::function<QString(qsizetype)> &newName);

    QString m_directory;
    int m_fileCount;
    std::unique_ptr<JobDriver> m_driver;
    int m_pass = 0;
};

// Times entering directory from the folder above, as the job's "enter" step does. Throws
// std::runtime_error when the file list does not come out as the names whose
// orderedNamesHash is listedHash.
double timeEnter(JobDriver &driver, const QString &directory, size_t listedHash);
// The hash timeEnter holds the listing against: names in order, one at a time, so that the
// check builds no list of every name's text beside the program's listing.
size_t orderedNamesHash(const QStringList &names);
