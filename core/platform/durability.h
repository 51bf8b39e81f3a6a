#pragma once

#include "core/base/outcome.h"

#include <QByteArray>

// Getting written data onto the disk itself, past the system's cache.
namespace platform {

// Flushes an open file's data to the disk; fails with the system's reason.
Outcome<void> syncFile(int descriptor);
// Makes the entries of a directory (a file just renamed into it) durable.
Outcome<void> syncDirectory(const QByteArray &path);

} // namespace platform
