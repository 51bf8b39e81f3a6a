#pragma once

#include "cli/exitstatus.h"
#include "cli/renamedialogs.h"
#include "cli/renameplan.h"
#include "core/listing/listedfile.h"
#include "core/listing/listedfolders.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

// What one `rename` planned and did, as the command line tells it: the plan as text (every
// changing pair "old → new", the refusals with their reasons, the counts, what stops the
// batch), the outcome as text, or both as one JSON document.
struct RenameReport {
    QByteArray folder;
    QList<ListedFile> files;
    // The folders the files are in; with more than one row, each file goes by its path below
    // the folder.
    ListedFolders folders;
    const RenamePlan *plan = nullptr;
    bool dryRun = false;
    // The batch, where it ran; its journal's id where it kept one.
    const RenameDialogs *batch = nullptr;
    QByteArray batchId;
    ExitStatus status = ExitStatus::Done;
    // What the outcome is called in the JSON document ("done", "refused", ...).
    QString outcome;
    // What else was said, in the user's words.
    QStringList messages;
    // The signal that stopped the batch, by its name ("SIGINT").
    QString stoppedBy;
    // Of a batch over several folders, which pairs its journal holds as renamed: the pass
    // goes on past a folder it stopped in, so how far it went does not tell. Empty where
    // the journal was not read.
    std::vector<bool> renamedPairs;

    // Each planned pair's outcome: renamed, failed (with the failure's index), not tried.
    enum class PairOutcome { Planned, Renamed, Failed, NotTried };
    PairOutcome outcomeOf(qsizetype pair) const;
    qsizetype count(PairOutcome wanted) const;

    // In UTF-8: a plan of 100,000 pairs is written as bytes, without a text of them all.
    QByteArray planText() const;
    QString outcomeText() const;
    QJsonObject json() const;

    // A file as the plan shows it: its path below the folder where the list holds the
    // folders below, as bytes and as text.
    QByteArray placeOf(const ListedFile &file) const;
    QString shownOf(const ListedFile &file) const;

private:
    mutable QList<qsizetype> m_failureOfPair; // built at the first question
    qsizetype failureOf(qsizetype pair) const;
};
