#include "platform/spool/SpoolServer.h"

#include <cups/cups.h>
#include <cups/ipp.h>

#include <memory>

namespace Vantrel::Platform {
namespace {

struct HttpClose {
    void operator()(http_t* http) const noexcept { httpClose(http); }
};
struct IppDelete {
    void operator()(ipp_t* ipp) const noexcept { ippDelete(ipp); }
};
using Http = std::unique_ptr<http_t, HttpClose>;
using Ipp = std::unique_ptr<ipp_t, IppDelete>;

constexpr int kConnectTimeoutMs = 30000;

Http Connect() {
    // libcups keeps the server it found first; look again, so that CUPS_SERVER as it stands now
    // decides.
    cupsSetServer(nullptr);
    return Http(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                             kConnectTimeoutMs, nullptr));
}

SpoolResult Unavailable() {
    return {false, kSpoolerUnavailable, "the print server cannot be reached"};
}

SpoolResult Outcome(const Ipp& response) {
    const ipp_status_t status = cupsLastError();
    if (response && status <= IPP_STATUS_OK_CONFLICTING) {
        return {true, 0, {}};
    }
    const char* text = cupsLastErrorString();
    return {false, static_cast<std::uint32_t>(status),
            text != nullptr ? text : ippErrorString(status)};
}

std::string PrinterUri(const std::string& name) {
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof(uri), "ipp", nullptr, "localhost", 0,
                     "/printers/%s", name.c_str());
    return uri;
}

Ipp PrinterRequest(ipp_op_t operation, const std::string& name) {
    Ipp request(ippNewRequest(operation));
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 PrinterUri(name).c_str());
    return request;
}

std::string Text(ipp_attribute_t* attribute) {
    const char* text = ippGetString(attribute, 0, nullptr);
    return text != nullptr ? text : std::string();
}

SpoolResult AdminRequest(Ipp request) {
    Http http = Connect();
    if (!http) {
        return Unavailable();
    }
    Ipp response(cupsDoRequest(http.get(), request.release(), "/admin/"));
    return Outcome(response);
}

} // namespace

bool IsValidQueueName(std::string_view name) {
    if (name.empty() || name.size() > 127) {
        return false;
    }
    for (const char c : name) {
        if (c <= ' ' || c >= 0x7F || c == '/' || c == '\\' || c == '#' || c == '?') {
            return false;
        }
    }
    return true;
}

SpoolResult ListSpoolPrinters(std::vector<SpoolPrinter>& printers) {
    printers.clear();
    Http http = Connect();
    if (!http) {
        return Unavailable();
    }
    static const char* const kAttributes[] = {"printer-name", "device-uri", "printer-info"};
    Ipp request(ippNewRequest(IPP_OP_CUPS_GET_PRINTERS));
    ippAddStrings(request.get(), IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3,
                  nullptr, kAttributes);
    Ipp response(cupsDoRequest(http.get(), request.release(), "/"));
    if (cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND) {
        return {true, 0, {}}; // no queue at all
    }
    SpoolResult result = Outcome(response);
    if (!result.ok) {
        return result;
    }
    SpoolPrinter current;
    const auto flush = [&] {
        if (!current.name.empty()) {
            printers.push_back(current);
        }
        current = {};
    };
    for (ipp_attribute_t* a = ippFirstAttribute(response.get()); a != nullptr;
         a = ippNextAttribute(response.get())) {
        const char* name = ippGetName(a);
        if (name == nullptr) {
            flush();
            continue;
        }
        const std::string_view key(name);
        if (key == "printer-name") {
            current.name = Text(a);
        } else if (key == "device-uri") {
            current.deviceUri = Text(a);
        } else if (key == "printer-info") {
            current.info = Text(a);
        }
    }
    flush();
    return result;
}

SpoolResult AddSpoolPrinter(const SpoolQueue& queue) {
    if (!IsValidQueueName(queue.name)) {
        return {false, static_cast<std::uint32_t>(IPP_STATUS_ERROR_BAD_REQUEST),
                "invalid queue name"};
    }
    Http http = Connect();
    if (!http) {
        return Unavailable();
    }
    Ipp request = PrinterRequest(IPP_OP_CUPS_ADD_MODIFY_PRINTER, queue.name);
    ipp_t* r = request.get();
    ippAddString(r, IPP_TAG_PRINTER, IPP_TAG_URI, "device-uri", nullptr, queue.deviceUri.c_str());
    ippAddString(r, IPP_TAG_PRINTER, IPP_TAG_TEXT, "printer-info", nullptr, queue.info.c_str());
    ippAddString(r, IPP_TAG_PRINTER, IPP_TAG_TEXT, "printer-location", nullptr, "");
    if (!queue.opPolicy.empty()) {
        ippAddString(r, IPP_TAG_PRINTER, IPP_TAG_NAME, "printer-op-policy", nullptr,
                     queue.opPolicy.c_str());
    }
    if (!queue.errorPolicy.empty()) {
        ippAddString(r, IPP_TAG_PRINTER, IPP_TAG_NAME, "printer-error-policy", nullptr,
                     queue.errorPolicy.c_str());
    }
    ippAddBoolean(r, IPP_TAG_PRINTER, "printer-is-accepting-jobs", 1);
    ippAddInteger(r, IPP_TAG_PRINTER, IPP_TAG_ENUM, "printer-state", IPP_PSTATE_IDLE);
    cups_option_t* options = nullptr;
    int count = 0;
    for (const auto& [name, value] : queue.options) {
        count = cupsAddOption(name.c_str(), value.c_str(), count, &options);
    }
    cupsEncodeOptions2(r, count, options, IPP_TAG_PRINTER);
    cupsFreeOptions(count, options);
    Ipp response(cupsDoFileRequest(http.get(), request.release(), "/admin/",
                                   queue.ppdFile.empty() ? nullptr : queue.ppdFile.c_str()));
    return Outcome(response);
}

SpoolResult PurgeSpoolJobs(const std::string& name) {
    return AdminRequest(PrinterRequest(IPP_OP_PURGE_JOBS, name));
}

SpoolResult DeleteSpoolPrinter(const std::string& name) {
    return AdminRequest(PrinterRequest(IPP_OP_CUPS_DELETE_PRINTER, name));
}

std::optional<std::string> DefaultSpoolPrinter() {
    Http http = Connect();
    if (!http) {
        return std::nullopt;
    }
    Ipp response(cupsDoRequest(http.get(), ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/"));
    if (!response) {
        return std::nullopt;
    }
    ipp_attribute_t* name = ippFindAttribute(response.get(), "printer-name", IPP_TAG_NAME);
    if (name == nullptr) {
        return std::nullopt;
    }
    return Text(name);
}

} // namespace Vantrel::Platform
