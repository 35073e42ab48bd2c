#pragma once

// The program was asked to stop (SIGINT or SIGTERM, see common/StopSignals): long work checks
// this as it checks the user's Esc, and a child being waited for is ended with its group.
// Process-wide; any thread, and the request is async-signal-safe.
namespace Vantrel::Platform::Process {

// `signal` names the signal that asks (0: the program itself).
void RequestStop(int signal = 0) noexcept;
[[nodiscard]] bool StopRequested() noexcept;
// The signal that asked, 0 when none did.
[[nodiscard]] int StopSignal() noexcept;
// Forgets the request (tests, a program that goes on after a stopped run).
void ClearStopRequest() noexcept;

} // namespace Vantrel::Platform::Process
