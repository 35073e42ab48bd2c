/*
 * Submits a PDF to a queue and later looks its job up by the id that submission returned. Both
 * functions ask for libcups first, then connect, then make their call, so a failure before the
 * connection carries kSpoolerUnavailable and a later one carries the library's last error. Each
 * output is reset at the start, so a failed call leaves no earlier value behind.
 */
#include "platform/spool/SpoolJobs.h"

#include "platform/spool/CupsLibrary.h"

#include <algorithm>
#include <memory>

namespace Vantrel::Platform {
namespace {

using SpoolCups::Cups;
using SpoolCups::Http;

SpoolResult Unavailable(const std::string& why) {
    return {false, kSpoolerUnavailable, why};
}

// Reads the error that the last libcups call left, so it must run before another request replaces
// it. The status name from ippErrorString stands in when there is no message text.
SpoolResult Failure() {
    const ipp_status_t status = Cups().cupsLastError();
    const char* text = Cups().cupsLastErrorString();
    return {false, static_cast<std::uint32_t>(status),
            text != nullptr ? text : Cups().ippErrorString(status)};
}

// Held jobs count as Pending here. A value outside the listed states falls through to Unknown.
SpoolJobState StateOf(ipp_jstate_t state) {
    switch (state) {
    case IPP_JSTATE_PENDING:
    case IPP_JSTATE_HELD:
        return SpoolJobState::Pending;
    case IPP_JSTATE_PROCESSING:
        return SpoolJobState::Processing;
    case IPP_JSTATE_STOPPED:
        return SpoolJobState::Stopped;
    case IPP_JSTATE_CANCELED:
        return SpoolJobState::Canceled;
    case IPP_JSTATE_ABORTED:
        return SpoolJobState::Aborted;
    case IPP_JSTATE_COMPLETED:
        return SpoolJobState::Completed;
    }
    return SpoolJobState::Unknown;
}

} // namespace

SpoolResult PrintSpoolFile(const std::string& queue,
                           const std::filesystem::path& file,
                           const std::string& title,
                           int copies,
                           int& jobId) {
    jobId = 0;
    std::string why;
    if (!SpoolCups::CupsAvailable(why)) {
        return Unavailable(why);
    }
    if (!IsValidQueueName(queue)) {
        return {false, static_cast<std::uint32_t>(IPP_STATUS_ERROR_BAD_REQUEST),
                "not a queue name: " + queue};
    }
    const Http http = SpoolCups::ConnectToServer();
    if (!http) {
        return Unavailable("the print server cannot be reached");
    }
    cups_option_t* options = nullptr;
    int count = 0;
    // Clamped to 1..999: 0 copies becomes 1 and 5000 becomes 999.
    const std::string copiesText = std::to_string(std::clamp(copies, 1, 999));
    // cupsAddOption may move the array and returns its new length, so count and options must be
    // carried from call to call.
    count = Cups().cupsAddOption("copies", copiesText.c_str(), count, &options);
    count = Cups().cupsAddOption("document-format", "application/pdf", count, &options);
    jobId = Cups().cupsPrintFile2(http.get(), queue.c_str(), file.c_str(), title.c_str(), count,
                                  options);
    Cups().cupsFreeOptions(count, options);
    if (jobId == 0) {
        return Failure();
    }
    return {true, 0, {}};
}

SpoolResult GetSpoolJobState(const std::string& queue, int jobId, SpoolJobState& state) {
    state = SpoolJobState::Unknown;
    std::string why;
    if (!SpoolCups::CupsAvailable(why)) {
        return Unavailable(why);
    }
    const Http http = SpoolCups::ConnectToServer();
    if (!http) {
        return Unavailable("the print server cannot be reached");
    }
    cups_job_t* jobs = nullptr;
    const int count = Cups().cupsGetJobs2(http.get(), &jobs, queue.c_str(), 0, CUPS_WHICHJOBS_ALL);
    if (count < 0) {
        return Failure();
    }
    // The list covers finished jobs and those of other users as well, so an ended job can still be
    // found. If no id matches, the call succeeds with Unknown.
    for (int i = 0; i < count; ++i) {
        if (jobs[i].id == jobId) {
            state = StateOf(jobs[i].state);
        }
    }
    Cups().cupsFreeJobs(count, jobs);
    return {true, 0, {}};
}

} // namespace Vantrel::Platform
