#pragma once

#include "core/listing/listedfile.h"
#include "core/platform/filestore.h"

#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>

// A batch that a test kills with SIGKILL at a moment of its choosing: the suite's own
// program started again as a child that renames one folder's files as the program does,
// with its journals in the suite's store, until it is killed.

// Starts that child over folder; false where it could not be started.
bool startBatchToBeKilled(QProcess &child, const QString &folder, const platform::FileStore &store);

// Whether the suite's program was started as that child.
bool isBatchToBeKilled(int argc, char *argv[]);

// The child's work: one batch over the folder its arguments give (and its subfolders where
// asked), each listed file renamed to the name newNames gives it by position. Returns the
// child's exit status.
using NewNamesOf = std::function<QStringList(const QList<ListedFile> &files)>;
int runBatchToBeKilled(char *argv[], const NewNamesOf &newNames, bool subfolders = false);

// How many batches of store are under way: their marks files are there.
qsizetype batchesUnderWay(const platform::FileStore &store);
