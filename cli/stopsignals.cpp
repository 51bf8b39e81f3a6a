#include "cli/stopsignals.h"

#include <csignal>

namespace {

volatile std::sig_atomic_t held = 0;
volatile std::sig_atomic_t stopBy = 0;

extern "C" void onStopSignal(int signal)
{
    if (!held) {
        // The default: the program ends by the signal, as the shell expects.
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    stopBy = signal;
}

} // namespace

void StopSignals::install()
{
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // A read of the answer or of standard input goes on after a signal that only asks to
    // stop.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

void StopSignals::hold()
{
    held = 1;
}

bool StopSignals::requested()
{
    return stopBy != 0;
}

int StopSignals::received()
{
    return stopBy;
}
