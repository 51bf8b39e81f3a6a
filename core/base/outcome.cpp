/*
 * Pairs an errno with its text, leaving refusal at 0.
 */
#include "core/base/outcome.h"

#include "core/base/systemerrors.h"

Failure Failure::fromErrno(int error)
{
    return {error, systemErrorText(error)};
}
