#pragma once
// Ctrl-C (SIGINT) and SIGTERM stop a run cleanly: the first asks it to stop after the frame in hand, so the level in
// play is named as interrupted, the summary and the saved state's line are printed and the store is closed as at a
// normal end; a second one ends the process at once.
namespace autoplay {

// Installs the handlers (before play; once is enough).
void CatchStopSignals();
// The signal that asked the run to stop, or 0.
int StopSignal();
// "SIGINT" or "SIGTERM".
const char* StopSignalName();
// The exit status of a run the signal stopped: 128 + its number (130 for SIGINT, 143 for SIGTERM).
int StoppedStatus();

}  // namespace autoplay
