#pragma once

#include "core/base/outcome.h"

#include <QByteArray>

namespace platform {

// Reads an open file from where it stands to its end, but never more than maxBytes: in
// pieces of at most a megabyte, so that what a file claims of its size allocates nothing
// before it is read. Files of /proc, which report no size, read as well as any other.
Outcome<QByteArray> readAtMost(int descriptor, qsizetype maxBytes);

} // namespace platform
