#pragma once

#include "core/base/clock.h"
#include "core/platform/filestore.h"
#include "core/platform/filesystem.h"
#include "core/platform/folderwatch.h"
#include "core/platform/mounttable.h"
#include "core/platform/volumeprobe.h"

#include <functional>

namespace platform {

// What the core reaches the system through: the file system, the store the program keeps
// its own files in (the rename journal), the clock and the watch over the current folder;
// and what the window's drive selector reads.
// Built once by the program's start-up and handed to the window and from there to the
// commands; tests build their own.
struct Services {
    const FileSystem &fileSystem;
    FileStore &store;
    const Clock &clock;
    // None where nothing keeps a listing on screen (the core's tests, the benchmark's
    // stand-in lists): then a listing is only known to be stale by its folder's identity.
    FolderWatch *folderWatch = nullptr;
    // The mounted volumes and the question put to each, for the window's drive selector;
    // none where no window shows them (then it offers "/" alone).
    std::function<QList<MountEntry>()> mountTable = {};
    VolumeQuery volumeQuery = {};
};

} // namespace platform
