#pragma once

#include "core/platform/folderwatch.h"

class UserDialogs;
class WorkLists;

// What the refresh tells the user beside the names counter.
enum class RefreshHint {
    WhatChanged,  // what changed among the listed files, where anything did
    AlsoNoChange, // the same, and that nothing did: the user asked for the refresh
};

// Reads the current folder again after other programs changed it, and keeps the names
// list paired with the files (pairedLinesAfterChange) where it was: as many lines as files.
// changes are what the folder's watch saw since the last listing (empty where it saw
// nothing or there is none). The names list changes in one edit only where a line moves
// or goes; the change is said in one hint.
void refreshListing(WorkLists &lists, UserDialogs &dialogs, const platform::FolderChanges &changes,
                    RefreshHint hint);
