#pragma once

#include "cli/exitstatus.h"

struct ConsoleRequest;
namespace platform {
struct Services;
}

// `kolvane-cli rename`: lists the folder, builds the names by the steps in their order,
// shows the plan, asks (or takes --yes), renames through the window's batch (renameBatch:
// the same checks, pre-flight, journal, lock and identities) and tells what was done, as
// text or as one JSON document.
ExitStatus runRenameCommand(const ConsoleRequest &request, const platform::Services &services);
