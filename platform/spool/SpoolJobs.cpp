#include "platform/spool/SpoolJobs.h"

#include <cups/cups.h>

#include <algorithm>
#include <memory>

namespace Vantrel::Platform {
namespace {

struct HttpClose {
    void operator()(http_t* http) const noexcept { httpClose(http); }
};
using Http = std::unique_ptr<http_t, HttpClose>;

constexpr int kConnectTimeoutMs = 30000;

Http Connect() {
    cupsSetServer(nullptr);
    return Http(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                             kConnectTimeoutMs, nullptr));
}

SpoolResult Failure() {
    const ipp_status_t status = cupsLastError();
    const char* text = cupsLastErrorString();
    return {false, static_cast<std::uint32_t>(status),
            text != nullptr ? text : ippErrorString(status)};
}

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
        return Failure();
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
        return Failure();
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
