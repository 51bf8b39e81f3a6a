#pragma once

#include "core/base/clock.h"
#include "core/platform/filestore.h"
#include "core/platform/filesystem.h"

namespace platform {

// What the core reaches the system through: the file system, the store the program keeps
// its own files in (the rename journal) and the clock. Built once by the program's start-up
// and handed to the window and from there to the commands; tests build their own.
struct Services {
    const FileSystem &fileSystem;
    FileStore &store;
    const Clock &clock;
};

} // namespace platform
