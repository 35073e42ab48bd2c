#pragma once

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

// A connection to the server that CUPS_SERVER names as it stands now (libcups keeps the
// server it found first, so it is asked to look again), else the client configuration's, else
// the local socket; null when it cannot be reached.
[[nodiscard]] Http ConnectToServer();

} // namespace Vantrel::Platform::SpoolCups
