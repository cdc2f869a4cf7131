#include "app/StopSignals.h"

#include <csignal>

namespace autoplay {

namespace {

volatile std::sig_atomic_t g_stop = 0;

extern "C" void OnStopSignal(int signal) {
    if (g_stop != 0) {
        // Asked twice: the default action, which ends the process by the signal.
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    g_stop = signal;
}

}  // namespace

void CatchStopSignals() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // Calls under way go on (a write, a wait for the network): the run checks the request between frames.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int StopSignal() { return g_stop; }

const char* StopSignalName() { return g_stop == SIGTERM ? "SIGTERM" : "SIGINT"; }

int StoppedStatus() { return 128 + g_stop; }

}  // namespace autoplay
