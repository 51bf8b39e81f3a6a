#include "core/base/outcome.h"

#include <cstring>

Failure Failure::fromErrno(int error)
{
    // strerror_r, not strerror: tags are read on several threads at once. The GNU form
    // returns the text, which need not be in the buffer.
    char buffer[256] = {};
    const char *text = ::strerror_r(error, buffer, sizeof buffer);
    return {error, QString::fromLocal8Bit(text)};
}
