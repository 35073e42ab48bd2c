#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The print server's administration as an installer needs it, over IPP to the CUPS server that
// libcups finds (CUPS_SERVER, then the client configuration, then the local socket): list the
// queues with their device URIs, add or change a queue with its PPD, purge its jobs, delete it,
// and read the default queue. Nothing here changes the default queue. Each call opens its own
// connection; thread rule: one thread at a time (libcups keeps its last error per thread).
namespace Vantrel::Platform {

// Win32's "the RPC server is unavailable": the number the installer shows when the spooler
// cannot be reached.
inline constexpr std::uint32_t kSpoolerUnavailable = 1722;

struct SpoolResult {
    bool ok = false;
    // 0 on success, kSpoolerUnavailable when the server cannot be reached, else the IPP status.
    std::uint32_t status = 0;
    std::string message;
};

struct SpoolPrinter {
    std::string name;
    std::string deviceUri;
    std::string info;
};

struct SpoolQueue {
    std::string name;      // the queue name (no blanks, '/' or '#')
    std::string deviceUri; // the backend and its port
    std::string info;      // the description that print dialogs show
    std::filesystem::path ppdFile;
    std::string opPolicy;    // the server's policy for operations on the queue
    std::string errorPolicy; // what a failed job does to the queue
    std::vector<std::pair<std::string, std::string>> options; // "-default" printer options
};

// True for a name CUPS takes as a queue name: 1 to 127 printable ASCII characters, none of
// them blank, '/', '\\', '#' or '?'.
[[nodiscard]] bool IsValidQueueName(std::string_view name);

[[nodiscard]] SpoolResult ListSpoolPrinters(std::vector<SpoolPrinter>& printers);
// Adds the queue, or changes it when it exists, enabled and accepting jobs.
[[nodiscard]] SpoolResult AddSpoolPrinter(const SpoolQueue& queue);
[[nodiscard]] SpoolResult PurgeSpoolJobs(const std::string& name);
[[nodiscard]] SpoolResult DeleteSpoolPrinter(const std::string& name);
// The server's default queue; nullopt when there is none or the server cannot tell.
[[nodiscard]] std::optional<std::string> DefaultSpoolPrinter();

} // namespace Vantrel::Platform
