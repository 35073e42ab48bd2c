#pragma once

#include "platform/spool/SpoolJobs.h"
#include "platform/spool/SpoolServer.h"

#include <string>
#include <vector>

// A queue's state and the jobs waiting in it, on the print server that libcups finds (as
// SpoolServer.h): what a program that hands a job to a queue needs to see it through. Each call
// opens its own connection; one thread at a time.
namespace Vantrel::Platform {

enum class SpoolPrinterState { Idle, Processing, Stopped, Unknown };

struct SpoolQueueStatus {
    SpoolPrinterState state = SpoolPrinterState::Unknown;
    std::vector<std::string> reasons; // printer-state-reasons ("none", "paused", "...-error")

    // Stopped by its administrator (cupsdisable), not by a fault.
    [[nodiscard]] bool Paused() const;
    // A reason the server reports as an error ("-error" keywords).
    [[nodiscard]] bool InError() const;
};

struct SpoolQueueJob {
    int id = 0;
    std::string title; // the job's name as the printing program gave it
    SpoolJobState state = SpoolJobState::Unknown;
    bool held = false; // waiting until someone releases it
};

[[nodiscard]] SpoolResult GetSpoolQueueStatus(const std::string& queue, SpoolQueueStatus& status);
// Starts a stopped queue again (the server's Resume-Printer).
[[nodiscard]] SpoolResult ResumeSpoolQueue(const std::string& queue);
// The queue's jobs that have not ended yet (pending, held, processing, stopped), oldest first,
// at most `limit` of them.
[[nodiscard]] SpoolResult
ListSpoolQueueJobs(const std::string& queue, std::size_t limit, std::vector<SpoolQueueJob>& jobs);
// Lets a held job print.
[[nodiscard]] SpoolResult ReleaseSpoolJob(int jobId);
[[nodiscard]] SpoolResult CancelSpoolJob(int jobId);

} // namespace Vantrel::Platform
