#pragma once

#include "core/base/outcome.h"

#include <QByteArray>

// Getting written data onto the disk itself, past the system's cache.
namespace platform {

// Flushes an open file's data to the disk (of a directory: its entries, a file just
// renamed into it); fails with the system's reason.
Outcome<void> syncFile(int descriptor);

} // namespace platform
