#pragma once

#include "platform/spool/SpoolServer.h"

#include <cups/cups.h>
#include <cups/ipp.h>

#include <memory>
#include <string>

// libcups as the spooler layer calls it: opened the first time a call needs the print server,
// so that programs linking the layer (the viewer among them) start without libcups and the
// libraries it brings (TLS, Kerberos, Avahi) mapped. Each pointer has its function's name.
namespace Vantrel::Platform::SpoolCups {

struct S_CupsApi {
    decltype(&::cupsAddOption) cupsAddOption;
    decltype(&::cupsDoFileRequest) cupsDoFileRequest;
    decltype(&::cupsDoRequest) cupsDoRequest;
    decltype(&::cupsEncodeOptions2) cupsEncodeOptions2;
    decltype(&::cupsEncryption) cupsEncryption;
    decltype(&::cupsFreeJobs) cupsFreeJobs;
    decltype(&::cupsFreeOptions) cupsFreeOptions;
    decltype(&::cupsGetJobs2) cupsGetJobs2;
    decltype(&::cupsLastError) cupsLastError;
    decltype(&::cupsLastErrorString) cupsLastErrorString;
    decltype(&::cupsPrintFile2) cupsPrintFile2;
    decltype(&::cupsServer) cupsServer;
    decltype(&::cupsUser) cupsUser;
    decltype(&::cupsSetServer) cupsSetServer;
    decltype(&::httpAssembleURIf) httpAssembleURIf;
    decltype(&::httpClose) httpClose;
    decltype(&::httpConnect2) httpConnect2;
    decltype(&::ippAddBoolean) ippAddBoolean;
    decltype(&::ippAddInteger) ippAddInteger;
    decltype(&::ippAddString) ippAddString;
    decltype(&::ippAddStrings) ippAddStrings;
    decltype(&::ippDelete) ippDelete;
    decltype(&::ippErrorString) ippErrorString;
    decltype(&::ippFindAttribute) ippFindAttribute;
    decltype(&::ippFirstAttribute) ippFirstAttribute;
    decltype(&::ippGetCount) ippGetCount;
    decltype(&::ippGetInteger) ippGetInteger;
    decltype(&::ippGetName) ippGetName;
    decltype(&::ippGetString) ippGetString;
    decltype(&::ippNextAttribute) ippNextAttribute;
    decltype(&::ippNewRequest) ippNewRequest;
    decltype(&::ippPort) ippPort;
};

// Opens libcups on the first call; false with the reason in `error` when it cannot be opened
// or lacks a function. Every call of the layer asks this before it uses Cups().
[[nodiscard]] bool CupsAvailable(std::string& error);
// The functions; only after CupsAvailable said true.
[[nodiscard]] const S_CupsApi& Cups();

struct HttpClose {
    void operator()(http_t* http) const noexcept { Cups().httpClose(http); }
};
using Http = std::unique_ptr<http_t, HttpClose>;

struct IppDelete {
    void operator()(ipp_t* ipp) const noexcept { Cups().ippDelete(ipp); }
};
using Ipp = std::unique_ptr<ipp_t, IppDelete>;

// The response's result: ok, or libcups's last error with its text.
[[nodiscard]] inline SpoolResult Outcome(const Ipp& response) {
    const ipp_status_t status = Cups().cupsLastError();
    if (response && status <= IPP_STATUS_OK_CONFLICTING) {
        return {true, 0, {}};
    }
    const char* text = Cups().cupsLastErrorString();
    return {false, static_cast<std::uint32_t>(status),
            text != nullptr ? text : Cups().ippErrorString(status)};
}

// "ipp://localhost/printers/<name>".
[[nodiscard]] inline std::string PrinterUri(const std::string& name) {
    char uri[HTTP_MAX_URI];
    Cups().httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof(uri), "ipp", nullptr, "localhost", 0,
                            "/printers/%s", name.c_str());
    return uri;
}

// A connection to the server that CUPS_SERVER names as it stands now (libcups keeps the
// server it found first, so it is asked to look again), else the client configuration's, else
// the local socket; null when it cannot be reached.
[[nodiscard]] Http ConnectToServer();

} // namespace Vantrel::Platform::SpoolCups
