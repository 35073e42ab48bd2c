#pragma once

#include <filesystem>

// What a program that CUPS runs as a backend tells CUPS: its exit status, and where CUPS keeps
// its programs. Pure; safe on any thread.
namespace Vantrel::Platform {

enum class BackendStatus {
    Ok,     // the job is done
    Failed, // the job failed; the queue's error policy decides what follows
    Cancel, // the job is refused and cancelled; the queue goes on
};

// The exit code CUPS reads for a status.
[[nodiscard]] int BackendExitCode(BackendStatus status);

// CUPS's program folder (CUPS_SERVERBIN, else the one it was built with); its "backend" folder
// holds the backends.
[[nodiscard]] std::filesystem::path SpoolServerBinFolder();

} // namespace Vantrel::Platform
