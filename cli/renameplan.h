#pragma once

#include "core/platform/filesystem.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class WorkLists;

// One pair of a batch whose file gets a new name.
struct PlannedPair {
    qsizetype line = 0; // of the names and of the files, from 0
    QString newName;    // as the batch writes it (writtenname.h)
    QString refusal;    // why the pass will refuse it; empty where it will not
    // Its folder cannot be written to (a list with the subfolders): the batch does not try
    // it and goes on with the other folders.
    bool folderUnwritable = false;
};

// Everything the batch over the work lists is about to do, for the command line to show
// before the rename: every pair that changes, those the pass will refuse and why, and what
// would stop the batch before its first rename (the counts differ, an empty or repeated
// name, a folder that cannot be written, every pair refused), in the core's words. Made by
// the same rules and checks as the batch's own question (renamepreview.h, refusedPairs):
// where the list holds the folders below, names repeat only within a folder, each folder is
// judged against its own entries, and a folder that cannot be written to refuses its pairs
// while the others go on (unwritableFolders names them).
struct RenamePlan {
    enum class Problem { None, CountsDiffer, EmptyName, RepeatedName, Blocked };

    static RenamePlan of(const WorkLists &lists, const platform::FileSystem &fileSystem);

    qsizetype files = 0;
    qsizetype names = 0;
    QList<PlannedPair> pairs; // in line order
    qsizetype unchanged = 0;
    qsizetype refused = 0;
    qsizetype withoutExtension = 0; // new names that leave the list (see renamePreview)
    qsizetype folders = 0;          // the folders of the changing pairs; 0 for a folder alone
    QStringList unwritableFolders;  // as "«folder»: reason", below the chosen folder

    Problem problem = Problem::None;
    QString problemText;           // the box the window shows for it
    QString problemDetails;        // and its informative text
    QList<qsizetype> problemLines; // the lines concerned, from 0

    // The pair of this file (as the batch shows it: its path below the chosen folder where
    // the list holds the folders below) and this new name, or -1.
    qsizetype pairOf(const QString &shownFile, const QString &newName) const
    {
        return m_pairByFileAndName.value(shownFile + QChar(0) + newName, -1);
    }

private:
    QHash<QString, qsizetype> m_pairByFileAndName;
};
