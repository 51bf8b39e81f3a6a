#pragma once

#include "cli/exitstatus.h"
#include "cli/renamedialogs.h"
#include "cli/renameplan.h"
#include "core/listing/listedfile.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// What one `rename` planned and did, as the command line tells it: the plan as text (every
// changing pair "old → new", the refusals with their reasons, the counts, what stops the
// batch), the outcome as text, or both as one JSON document.
struct RenameReport {
    QByteArray folder;
    QList<ListedFile> files;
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

    // Each planned pair's outcome: renamed, failed (with the failure's index), not tried.
    enum class PairOutcome { Planned, Renamed, Failed, NotTried };
    PairOutcome outcomeOf(qsizetype pair) const;
    qsizetype count(PairOutcome wanted) const;

    // In UTF-8: a plan of 100,000 pairs is written as bytes, without a text of them all.
    QByteArray planText() const;
    QString outcomeText() const;
    QJsonObject json() const;

private:
    mutable QList<qsizetype> m_failureOfPair; // built at the first question
    qsizetype failureOf(qsizetype pair) const;
};
