#pragma once

#include "platform/spool/SpoolServer.h"

#include <filesystem>
#include <string>

// Print jobs on the print server that libcups finds (as SpoolServer.h): a PDF file handed to a
// queue as one job, and the job's state read back. Each call opens its own connection; one
// thread at a time.
namespace Vantrel::Platform {

enum class SpoolJobState { Pending, Processing, Stopped, Canceled, Aborted, Completed, Unknown };

// Sends the file (application/pdf) to the queue as a job titled `title`, `copies` times; the
// job's id in `jobId` (0 on failure). The server has its own copy when this returns.
[[nodiscard]] SpoolResult PrintSpoolFile(const std::string& queue,
                                         const std::filesystem::path& file,
                                         const std::string& title,
                                         int copies,
                                         int& jobId);
// The job's state; Unknown when the server does not list it.
[[nodiscard]] SpoolResult
GetSpoolJobState(const std::string& queue, int jobId, SpoolJobState& state);

} // namespace Vantrel::Platform
