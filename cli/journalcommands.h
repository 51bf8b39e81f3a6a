#pragma once

#include "cli/exitstatus.h"

struct ConsoleRequest;
namespace platform {
struct Services;
}

// The commands over the history of batches, which the window shares: `history` lists them
// (time, folder, done of needed, state; as text or JSON), `undo [BATCH]` takes back the last
// one or the one given (its id or a unique start of it) as the window's undo does, and
// `recover` settles the batches a crash cut short as the window's start-up does.
ExitStatus runHistoryCommand(const ConsoleRequest &request, const platform::Services &services);
ExitStatus runUndoCommand(const ConsoleRequest &request, const platform::Services &services);
ExitStatus runRecoverCommand(const ConsoleRequest &request, const platform::Services &services);
