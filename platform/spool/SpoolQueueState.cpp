#include "platform/spool/SpoolQueueState.h"

#include "platform/spool/SpoolConnection.h"

#include <algorithm>
#include <memory>

namespace Vantrel::Platform {
namespace {

using namespace SpoolIpp;

SpoolResult BadQueue(const std::string& queue) {
    return {false, static_cast<std::uint32_t>(IPP_STATUS_ERROR_BAD_REQUEST),
            "not a queue name: " + queue};
}

Ipp JobRequest(ipp_op_t operation, int jobId) {
    Ipp request(ippNewRequest(operation));
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof(uri), "ipp", nullptr, "localhost", 0,
                     "/jobs/%d", jobId);
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    return request;
}

SpoolResult Send(Ipp request, const char* resource) {
    const Http http = Connect();
    if (!http) {
        return Unavailable();
    }
    const Ipp response(cupsDoRequest(http.get(), request.release(), resource));
    return Outcome(response);
}

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

} // namespace

bool SpoolQueueStatus::Paused() const {
    return state == SpoolPrinterState::Stopped &&
           std::find(reasons.begin(), reasons.end(), "paused") != reasons.end();
}

bool SpoolQueueStatus::InError() const {
    return std::any_of(reasons.begin(), reasons.end(),
                       [](const std::string& reason) { return EndsWith(reason, "-error"); });
}

SpoolResult GetSpoolQueueStatus(const std::string& queue, SpoolQueueStatus& status) {
    status = {};
    if (!IsValidQueueName(queue)) {
        return BadQueue(queue);
    }
    const Http http = Connect();
    if (!http) {
        return Unavailable();
    }
    static const char* const kAttributes[] = {"printer-state", "printer-state-reasons"};
    Ipp request(ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES));
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 PrinterUri(queue).c_str());
    ippAddStrings(request.get(), IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2,
                  nullptr, kAttributes);
    const Ipp response(cupsDoRequest(http.get(), request.release(), "/"));
    SpoolResult result = Outcome(response);
    if (!result.ok) {
        return result;
    }
    if (ipp_attribute_t* state = ippFindAttribute(response.get(), "printer-state", IPP_TAG_ENUM)) {
        switch (ippGetInteger(state, 0)) {
        case IPP_PSTATE_IDLE:
            status.state = SpoolPrinterState::Idle;
            break;
        case IPP_PSTATE_PROCESSING:
            status.state = SpoolPrinterState::Processing;
            break;
        case IPP_PSTATE_STOPPED:
            status.state = SpoolPrinterState::Stopped;
            break;
        default:
            break;
        }
    }
    if (ipp_attribute_t* reasons =
            ippFindAttribute(response.get(), "printer-state-reasons", IPP_TAG_KEYWORD)) {
        for (int i = 0; i < ippGetCount(reasons); ++i) {
            const char* reason = ippGetString(reasons, i, nullptr);
            status.reasons.emplace_back(reason != nullptr ? reason : "");
        }
    }
    return result;
}

SpoolResult ResumeSpoolQueue(const std::string& queue) {
    if (!IsValidQueueName(queue)) {
        return BadQueue(queue);
    }
    Ipp request(ippNewRequest(IPP_OP_RESUME_PRINTER));
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 PrinterUri(queue).c_str());
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    return Send(std::move(request), "/admin/");
}

SpoolResult
ListSpoolQueueJobs(const std::string& queue, std::size_t limit, std::vector<SpoolQueueJob>& jobs) {
    jobs.clear();
    if (!IsValidQueueName(queue)) {
        return BadQueue(queue);
    }
    const Http http = Connect();
    if (!http) {
        return Unavailable();
    }
    cups_job_t* list = nullptr;
    const int count = cupsGetJobs2(http.get(), &list, queue.c_str(), 0, CUPS_WHICHJOBS_ACTIVE);
    if (count < 0) {
        const char* text = cupsLastErrorString();
        return {false, static_cast<std::uint32_t>(cupsLastError()), text != nullptr ? text : ""};
    }
    std::vector<SpoolQueueJob> found;
    for (int i = 0; i < count; ++i) {
        found.push_back({list[i].id, list[i].title != nullptr ? list[i].title : "",
                         StateOf(list[i].state), list[i].state == IPP_JSTATE_HELD});
    }
    cupsFreeJobs(count, list);
    std::sort(found.begin(), found.end(),
              [](const SpoolQueueJob& a, const SpoolQueueJob& b) { return a.id < b.id; });
    if (found.size() > limit) {
        found.resize(limit);
    }
    jobs = std::move(found);
    return {true, 0, {}};
}

SpoolResult ReleaseSpoolJob(int jobId) {
    return Send(JobRequest(IPP_OP_RELEASE_JOB, jobId), "/jobs/");
}

SpoolResult CancelSpoolJob(int jobId) {
    return Send(JobRequest(IPP_OP_CANCEL_JOB, jobId), "/jobs/");
}

} // namespace Vantrel::Platform
