#pragma once

#include "platform/spool/SpoolJobs.h"
#include "platform/spool/SpoolServer.h"

#include <cups/cups.h>
#include <cups/ipp.h>

#include <memory>
#include <string>

// The layer's own pieces for talking IPP to the print server: the connection and request
// holders, the connection to the server that CUPS_SERVER names as it stands now, and how a
// response becomes a SpoolResult. For platform/spool's files only (it holds libcups's headers).
namespace Vantrel::Platform::SpoolIpp {

struct HttpClose {
    void operator()(http_t* http) const noexcept { httpClose(http); }
};
struct IppDelete {
    void operator()(ipp_t* ipp) const noexcept { ippDelete(ipp); }
};
using Http = std::unique_ptr<http_t, HttpClose>;
using Ipp = std::unique_ptr<ipp_t, IppDelete>;

inline constexpr int kConnectTimeoutMs = 30000;

inline Http Connect() {
    // libcups keeps the server it found first; look again, so that CUPS_SERVER as it stands now
    // decides.
    cupsSetServer(nullptr);
    return Http(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                             kConnectTimeoutMs, nullptr));
}

inline SpoolResult Unavailable() {
    return {false, kSpoolerUnavailable, "the print server cannot be reached"};
}

// libcups's last error as a failed result.
inline SpoolResult LastError() {
    const ipp_status_t status = cupsLastError();
    const char* text = cupsLastErrorString();
    return {false, static_cast<std::uint32_t>(status),
            text != nullptr ? text : ippErrorString(status)};
}

inline SpoolResult Outcome(const Ipp& response) {
    if (response && cupsLastError() <= IPP_STATUS_OK_CONFLICTING) {
        return {true, 0, {}};
    }
    return LastError();
}

inline std::string PrinterUri(const std::string& name) {
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof(uri), "ipp", nullptr, "localhost", 0,
                     "/printers/%s", name.c_str());
    return uri;
}

inline SpoolJobState StateOf(int state) {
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
    default:
        return SpoolJobState::Unknown;
    }
}

} // namespace Vantrel::Platform::SpoolIpp
