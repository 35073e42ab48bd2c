#pragma once

#include <chrono>

// SIGINT and SIGTERM stop a run as the user's Esc does. The first asks every long piece of
// work to stop (Platform::Process::StopRequested: writers that check it finish the page in
// hand and end their own way, removing what they made; children are ended). Work that has not
// ended within `grace` is ended for it: the run's temporaries
// (Platform::Files::AddRunTemporary) are removed and the program exits with 128 + the signal.
// A second signal ends the program so at once. Installed once, by a program's main.
namespace Vantrel::Common {

void InstallStopSignals(std::chrono::milliseconds grace = std::chrono::seconds(3));

} // namespace Vantrel::Common
