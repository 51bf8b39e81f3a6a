/*
 * Holds two capability bits back by raw capget and capset calls: the constructor saves the
 * thread's sets and lowers them, and the destructor restores them only if the lowering succeeded.
 */
#include "tests/support/withoutoverride.h"

#include <sys/syscall.h>
#include <unistd.h>

namespace {

__user_cap_header_struct header()
{
    return {_LINUX_CAPABILITY_VERSION_3, 0};
}

} // namespace

WithoutOverride::WithoutOverride()
{
    // No library for two system calls: libcap is not among the program's dependencies.
    __user_cap_header_struct head = header();
    if (::syscall(SYS_capget, &head, m_before) != 0)
        return;
    __user_cap_data_struct reduced[2] = {m_before[0], m_before[1]};
    // Only the effective set loses the bits; they stay permitted, so the destructor may raise them
    // again.
    reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    head = header();
    m_changed = ::syscall(SYS_capset, &head, reduced) == 0;
}

WithoutOverride::~WithoutOverride()
{
    if (!m_changed)
        return;
    __user_cap_header_struct head = header();
    (void)::syscall(SYS_capset, &head, m_before);
}
