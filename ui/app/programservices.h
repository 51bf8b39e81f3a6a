#pragma once

#include "core/base/clock.h"
#include "core/platform/inotifyfolderwatch.h"
#include "core/platform/posixfilestore.h"
#include "core/platform/posixfilesystem.h"
#include "core/platform/services.h"

// The program's one file system, the store of its own files (the rename journals, in a
// folder of the local data folder that QStandardPaths names), its clock and the watch over
// the folder the window shows, built once at start-up and handed to the main window, which
// hands them to the core. Built once the application has its name, which the data folder's
// path holds.
class ProgramServices {
public:
    ProgramServices();
    ProgramServices(const ProgramServices &) = delete;
    ProgramServices &operator=(const ProgramServices &) = delete;

    platform::Services services() { return {m_fileSystem, m_store, m_clock, &m_folderWatch}; }

private:
    platform::PosixFileSystem m_fileSystem;
    platform::PosixFileStore m_store;
    SteadyClock m_clock;
    platform::InotifyFolderWatch m_folderWatch;
};
