#pragma once

#include <linux/capability.h>

// While it lives, the calling thread (and the threads it starts meanwhile) is held to the
// permissions of files and folders as any user is: root's power to read and write past them
// (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH) is set aside, and taken up again when it goes. For
// tests that need a folder the program cannot read or write, run by root or not.
class WithoutOverride {
public:
    WithoutOverride();
    ~WithoutOverride();
    WithoutOverride(const WithoutOverride &) = delete;
    WithoutOverride &operator=(const WithoutOverride &) = delete;

private:
    __user_cap_data_struct m_before[2] = {};
    bool m_changed = false;
};
