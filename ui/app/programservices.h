#pragma once

#include "core/base/clock.h"
#include "core/platform/inotifyfolderwatch.h"
#include "core/platform/posixfilestore.h"
#include "core/platform/posixfilesystem.h"
#include "core/platform/services.h"

// The program's one file system, the store of its own files (the rename journals, in a
// folder of the local data folder that QStandardPaths names), its clock, the watch over
// the folder the window shows and the mounted volumes, built once at start-up and handed to
// the command line and the main window, which hands them to the core and the drive
// selector. Built once the application has its name, which the data folder's path holds.
class ProgramServices {
public:
    ProgramServices();
    ProgramServices(const ProgramServices &) = delete;
    ProgramServices &operator=(const ProgramServices &) = delete;

    platform::Services services();
    const platform::FileSystem &fileSystem() const { return m_fileSystem; }

private:
    platform::PosixFileSystem m_fileSystem;
    platform::PosixFileStore m_store;
    SteadyClock m_clock;
    platform::InotifyFolderWatch m_folderWatch;
};
