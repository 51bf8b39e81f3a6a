#pragma once

// SIGINT and SIGTERM. Until a batch starts they end the program as they always do: nothing
// has been renamed, nothing needs settling. Once it holds them, a signal asks the work in
// hand to stop after the rename it is on, so that the journal is settled and the program
// can say what was done; a further signal asks the same again.
namespace StopSignals {

void install();
// From now on a signal asks to stop rather than ending the program.
void hold();
// Whether a signal has asked to stop, and which one (0 for none).
bool requested();
int received();

} // namespace StopSignals
