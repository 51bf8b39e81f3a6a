#pragma once

#include "core/platform/filesystem.h"

#include <QByteArray>
#include <QList>

class RenameJournal;

namespace platform {
struct Services;
}

// A file an undo gave its old name back where that rename changed its identity (a driver
// that gives a renamed file a new modification time): found is the file as the undone
// batch found it before renaming it, now as the undo left it.
struct FileTakenBack {
    QByteArray folder; // the folder it is in, an absolute path
    QByteArray name;
    platform::FileIdentity found;
    platform::FileIdentity now;
};

// What the batches before an undone one hold for the files it took back, brought up to
// date, so that their own undo still knows them. For each file, the newest earlier batch,
// finished and not undone, that renamed a file of its folder to that name takes the new
// identity, where what it recorded is the file the undone batch found there; a batch that
// renamed that name's file before it is reached only through that one. A journal held by
// another process, or that cannot be read or written, keeps what it holds (its undo then
// refuses the file as replaced, and may be settled as it is).
void updateOlderBatchIdentities(const RenameJournal &undone, const QList<FileTakenBack> &files,
                                const platform::Services &services);
