/*
 * Reads a queue's state and active jobs, and sends the requests that resume a queue or release or
 * cancel a job. The two readers connect for themselves and copy what they need out of the reply
 * before it is freed. The three actions build a request with UserRequest, directly or through
 * JobRequest, and pass it to Send, which connects, sends it and turns the answer into a
 * SpoolResult. Queue names are checked before they go into a URI; jobs are addressed by number
 * alone.
 */
#include "platform/spool/SpoolQueueState.h"

#include "platform/spool/CupsLibrary.h"

#include <algorithm>

namespace Vantrel::Platform {
namespace {

using SpoolCups::Cups;
using SpoolCups::Http;
using SpoolCups::Ipp;
using SpoolCups::Outcome;
using SpoolCups::PrinterUri;

SpoolResult Unavailable(const std::string& why) {
    return {false, kSpoolerUnavailable, why};
}

SpoolResult BadQueue(const std::string& queue) {
    return {false, static_cast<std::uint32_t>(IPP_STATUS_ERROR_BAD_REQUEST),
            "not a queue name: " + queue};
}

// The connection, or why there is none.
Http Connect(SpoolResult& failure) {
    std::string why;
    if (!SpoolCups::CupsAvailable(why)) {
        failure = Unavailable(why);
        return nullptr;
    }
    Http http = SpoolCups::ConnectToServer();
    if (!http) {
        failure = Unavailable("the print server cannot be reached");
    }
    return http;
}

// Takes ownership of the request. If there is no connection, the Ipp frees it on return; otherwise
// release() hands it over, because cupsDoRequest frees the request it sends.
SpoolResult Send(Ipp request, const char* resource) {
    SpoolResult failure;
    const Http http = Connect(failure);
    if (!http) {
        return failure;
    }
    const Ipp response(Cups().cupsDoRequest(http.get(), request.release(), resource));
    return Outcome(response);
}

// The operation's target goes in first and the user second. `uriName` selects what the URI refers
// to: "printer-uri" for a queue, "job-uri" for a job. The strings are copied into the request, so
// a temporary URI may be passed.
Ipp UserRequest(ipp_op_t operation, const char* uriName, const std::string& uri) {
    Ipp request(Cups().ippNewRequest(operation));
    Cups().ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_URI, uriName, nullptr,
                        uri.c_str());
    Cups().ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name",
                        nullptr, Cups().cupsUser());
    return request;
}

Ipp JobRequest(ipp_op_t operation, int jobId) {
    char uri[HTTP_MAX_URI];
    Cups().httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof(uri), "ipp", nullptr, "localhost", 0,
                            "/jobs/%d", jobId);
    return UserRequest(operation, "job-uri", uri);
}

SpoolJobState StateOf(int state) {
    switch (state) {
    case IPP_JSTATE_PENDING:
    case IPP_JSTATE_HELD:
        return SpoolJobState::Pending;
    case IPP_JSTATE_PROCESSING:
        return SpoolJobState::Processing;
    case IPP_JSTATE_STOPPED:
        return SpoolJobState::Stopped;
    default:
        return SpoolJobState::Unknown; // ended jobs are not listed here
    }
}

// The length test must come first: for a text shorter than `end` the subtraction would wrap round
// and substr would throw. "none" (4 characters) against "-error" (6) is therefore simply false.
bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

} // namespace

// Both conditions are needed. A stopped queue whose reasons are just "media-jam-error" is not
// paused, and neither is one still processing with "paused" listed. The keyword must match in
// full, so "moving-to-paused" does not count.
bool SpoolQueueStatus::Paused() const {
    return state == SpoolPrinterState::Stopped &&
           std::find(reasons.begin(), reasons.end(), "paused") != reasons.end();
}

// One matching reason is enough, whatever the printer state: "media-empty-error" counts,
// "media-empty-warning" does not.
bool SpoolQueueStatus::InError() const {
    return std::any_of(reasons.begin(), reasons.end(),
                       [](const std::string& reason) { return EndsWith(reason, "-error"); });
}

SpoolResult GetSpoolQueueStatus(const std::string& queue, SpoolQueueStatus& status) {
    // Cleared before the first check, so a failed call leaves Unknown and no reasons.
    status = {};
    if (!IsValidQueueName(queue)) {
        return BadQueue(queue);
    }
    SpoolResult failure;
    const Http http = Connect(failure);
    if (!http) {
        return failure;
    }
    static const char* const kAttributes[] = {"printer-state", "printer-state-reasons"};
    Ipp request(Cups().ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES));
    Cups().ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                        PrinterUri(queue).c_str());
    Cups().ippAddStrings(request.get(), IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                         2, nullptr, kAttributes);
    const Ipp response(Cups().cupsDoRequest(http.get(), request.release(), "/"));
    SpoolResult result = Outcome(response);
    if (!result.ok) {
        return result;
    }
    // A reply without this attribute, or with a value not listed below, leaves the state Unknown
    // while the call still succeeds.
    if (ipp_attribute_t* state =
            Cups().ippFindAttribute(response.get(), "printer-state", IPP_TAG_ENUM)) {
        switch (Cups().ippGetInteger(state, 0)) {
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
            Cups().ippFindAttribute(response.get(), "printer-state-reasons", IPP_TAG_KEYWORD)) {
        // The attribute can hold several keywords at once, and each becomes one entry in the
        // server's order.
        for (int i = 0; i < Cups().ippGetCount(reasons); ++i) {
            const char* reason = Cups().ippGetString(reasons, i, nullptr);
            status.reasons.emplace_back(reason != nullptr ? reason : "");
        }
    }
    return result;
}

SpoolResult ResumeSpoolQueue(const std::string& queue) {
    if (!IsValidQueueName(queue)) {
        return BadQueue(queue);
    }
    return Send(UserRequest(IPP_OP_RESUME_PRINTER, "printer-uri", PrinterUri(queue)), "/admin/");
}

SpoolResult
ListSpoolQueueJobs(const std::string& queue, std::size_t limit, std::vector<SpoolQueueJob>& jobs) {
    jobs.clear();
    if (!IsValidQueueName(queue)) {
        return BadQueue(queue);
    }
    SpoolResult failure;
    const Http http = Connect(failure);
    if (!http) {
        return failure;
    }
    cups_job_t* list = nullptr;
    const int count =
        Cups().cupsGetJobs2(http.get(), &list, queue.c_str(), 0, CUPS_WHICHJOBS_ACTIVE);
    if (count < 0) {
        const char* text = Cups().cupsLastErrorString();
        return {false, static_cast<std::uint32_t>(Cups().cupsLastError()),
                text != nullptr ? text : ""};
    }
    // Titles are copied into strings here because cupsFreeJobs releases the memory they point to.
    // A held job gets state Pending like a waiting one; the `held` flag is what tells them apart.
    std::vector<SpoolQueueJob> found;
    for (int i = 0; i < count; ++i) {
        found.push_back({list[i].id, list[i].title != nullptr ? list[i].title : "",
                         StateOf(list[i].state), list[i].state == IPP_JSTATE_HELD});
    }
    Cups().cupsFreeJobs(count, list);
    // Sorting must come before the cut, so that the lowest ids are the ones kept: ids 9, 4, 7 with
    // a limit of 2 give 4, 7. A limit of 0 gives an empty list and still succeeds.
    std::sort(found.begin(), found.end(),
              [](const SpoolQueueJob& a, const SpoolQueueJob& b) { return a.id < b.id; });
    if (found.size() > limit) {
        found.resize(limit);
    }
    jobs = std::move(found);
    return {true, 0, {}};
}

// The id is the one from SpoolQueueJob or PrintSpoolFile; no queue name is needed, as the job URI
// is built from the number.
SpoolResult ReleaseSpoolJob(int jobId) {
    return Send(JobRequest(IPP_OP_RELEASE_JOB, jobId), "/jobs/");
}

SpoolResult CancelSpoolJob(int jobId) {
    return Send(JobRequest(IPP_OP_CANCEL_JOB, jobId), "/jobs/");
}

} // namespace Vantrel::Platform
