#include "platform/spool/SpoolJobs.h"

#include "platform/spool/SpoolConnection.h"

#include <algorithm>
#include <memory>

namespace Vantrel::Platform {
namespace {

using namespace SpoolIpp;

} // namespace

SpoolResult PrintSpoolFile(const std::string& queue,
                           const std::filesystem::path& file,
                           const std::string& title,
                           int copies,
                           int& jobId) {
    jobId = 0;
    if (!IsValidQueueName(queue)) {
        return {false, static_cast<std::uint32_t>(IPP_STATUS_ERROR_BAD_REQUEST),
                "not a queue name: " + queue};
    }
    const Http http = Connect();
    if (!http) {
        return {false, kSpoolerUnavailable, "the print server cannot be reached"};
    }
    cups_option_t* options = nullptr;
    int count = 0;
    const std::string copiesText = std::to_string(std::clamp(copies, 1, 999));
    count = cupsAddOption("copies", copiesText.c_str(), count, &options);
    count = cupsAddOption("document-format", "application/pdf", count, &options);
    jobId = cupsPrintFile2(http.get(), queue.c_str(), file.c_str(), title.c_str(), count, options);
    cupsFreeOptions(count, options);
    if (jobId == 0) {
        return LastError();
    }
    return {true, 0, {}};
}

SpoolResult GetSpoolJobState(const std::string& queue, int jobId, SpoolJobState& state) {
    state = SpoolJobState::Unknown;
    const Http http = Connect();
    if (!http) {
        return {false, kSpoolerUnavailable, "the print server cannot be reached"};
    }
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(http.get(), &jobs, queue.c_str(), 0, CUPS_WHICHJOBS_ALL);
    if (count < 0) {
        return LastError();
    }
    for (int i = 0; i < count; ++i) {
        if (jobs[i].id == jobId) {
            state = StateOf(jobs[i].state);
        }
    }
    cupsFreeJobs(count, jobs);
    return {true, 0, {}};
}

} // namespace Vantrel::Platform
