/*
 * Administers queues by building IPP requests and sending each over a connection of its own.
 * Changes go to the "/admin/" resource and queries to "/". PrinterRequest starts a request aimed
 * at one queue, AdminRequest sends those that need nothing more, and AddSpoolPrinter adds its
 * attributes and sends its request itself, since a PPD file may go with it. Outcome turns replies
 * into results, except for the default queue, where failures collapse into nullopt.
 */
#include "platform/spool/SpoolServer.h"

#include "platform/spool/CupsLibrary.h"

#include <memory>

namespace Vantrel::Platform {
namespace {

using SpoolCups::Cups;
using SpoolCups::Http;

using SpoolCups::Ipp;
using SpoolCups::Outcome;
using SpoolCups::PrinterUri;

SpoolResult Unavailable(const std::string& why = "the print server cannot be reached") {
    return {false, kSpoolerUnavailable, why};
}

Ipp PrinterRequest(ipp_op_t operation, const std::string& name) {
    Ipp request(Cups().ippNewRequest(operation));
    Cups().ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                        PrinterUri(name).c_str());
    return request;
}

// Reads the first value; an attribute that yields no string gives an empty one, so the null
// pointer never reaches std::string.
std::string Text(ipp_attribute_t* attribute) {
    const char* text = Cups().ippGetString(attribute, 0, nullptr);
    return text != nullptr ? text : std::string();
}

// Takes ownership of the request and passes it on to cupsDoRequest, which frees it. Callers check
// for the library beforehand, since this function goes straight to connecting.
SpoolResult AdminRequest(Ipp request) {
    Http http = SpoolCups::ConnectToServer();
    if (!http) {
        return Unavailable();
    }
    Ipp response(Cups().cupsDoRequest(http.get(), request.release(), "/admin/"));
    return Outcome(response);
}

} // namespace

// Bytes of 0x80 and above are refused whether char is signed or not: as negative values they fall
// under the first test, as positive ones under the second. So 127 ASCII letters pass, while a
// single accented letter in UTF-8 does not.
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
    std::string why;
    if (!SpoolCups::CupsAvailable(why)) {
        return Unavailable(why);
    }
    Http http = SpoolCups::ConnectToServer();
    if (!http) {
        return Unavailable();
    }
    static const char* const kAttributes[] = {"printer-name", "device-uri", "printer-info"};
    Ipp request(Cups().ippNewRequest(IPP_OP_CUPS_GET_PRINTERS));
    Cups().ippAddStrings(request.get(), IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                         3, nullptr, kAttributes);
    Ipp response(Cups().cupsDoRequest(http.get(), request.release(), "/"));
    // Must be tested before Outcome: a server without queues answers "not found", which would
    // otherwise be reported as a failure and not as an empty list.
    if (Cups().cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND) {
        return {true, 0, {}}; // no queue at all
    }
    SpoolResult result = Outcome(response);
    if (!result.ok) {
        return result;
    }
    SpoolPrinter current;
    // Stores the printer collected so far and starts afresh. A group without a printer-name, such
    // as the reply's leading operation attributes, is dropped here.
    const auto flush = [&] {
        if (!current.name.empty()) {
            printers.push_back(current);
        }
        current = {};
    };
    for (ipp_attribute_t* a = Cups().ippFirstAttribute(response.get()); a != nullptr;
         a = Cups().ippNextAttribute(response.get())) {
        const char* name = Cups().ippGetName(a);
        // The reply is one flat list in which a nameless attribute separates the groups. With
        // queues A and B, the separator after A stores A.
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
    // No separator follows the last group, so B from the example is stored here; without this call
    // the last queue would be lost.
    flush();
    return result;
}

SpoolResult AddSpoolPrinter(const SpoolQueue& queue) {
    if (!IsValidQueueName(queue.name)) {
        return {false, static_cast<std::uint32_t>(IPP_STATUS_ERROR_BAD_REQUEST),
                "invalid queue name"};
    }
    std::string why;
    if (!SpoolCups::CupsAvailable(why)) {
        return Unavailable(why);
    }
    Http http = SpoolCups::ConnectToServer();
    if (!http) {
        return Unavailable();
    }
    Ipp request = PrinterRequest(IPP_OP_CUPS_ADD_MODIFY_PRINTER, queue.name);
    ipp_t* r = request.get();
    Cups().ippAddString(r, IPP_TAG_PRINTER, IPP_TAG_URI, "device-uri", nullptr,
                        queue.deviceUri.c_str());
    Cups().ippAddString(r, IPP_TAG_PRINTER, IPP_TAG_TEXT, "printer-info", nullptr,
                        queue.info.c_str());
    Cups().ippAddString(r, IPP_TAG_PRINTER, IPP_TAG_TEXT, "printer-location", nullptr, "");
    // An empty policy is not sent at all, so the request says nothing about it. The same holds for
    // the error policy below.
    if (!queue.opPolicy.empty()) {
        Cups().ippAddString(r, IPP_TAG_PRINTER, IPP_TAG_NAME, "printer-op-policy", nullptr,
                            queue.opPolicy.c_str());
    }
    if (!queue.errorPolicy.empty()) {
        Cups().ippAddString(r, IPP_TAG_PRINTER, IPP_TAG_NAME, "printer-error-policy", nullptr,
                            queue.errorPolicy.c_str());
    }
    // These two attributes make the queue accept jobs and set it idle, so changing a stopped queue
    // also starts it again.
    Cups().ippAddBoolean(r, IPP_TAG_PRINTER, "printer-is-accepting-jobs", 1);
    Cups().ippAddInteger(r, IPP_TAG_PRINTER, IPP_TAG_ENUM, "printer-state", IPP_PSTATE_IDLE);
    cups_option_t* options = nullptr;
    int count = 0;
    for (const auto& [name, value] : queue.options) {
        count = Cups().cupsAddOption(name.c_str(), value.c_str(), count, &options);
    }
    // Encoding copies the options into the request, so the array can be freed before the request
    // is sent.
    Cups().cupsEncodeOptions2(r, count, options, IPP_TAG_PRINTER);
    Cups().cupsFreeOptions(count, options);
    // With a null file name the request goes out alone, without a PPD.
    Ipp response(Cups().cupsDoFileRequest(http.get(), request.release(), "/admin/",
                                          queue.ppdFile.empty() ? nullptr : queue.ppdFile.c_str()));
    return Outcome(response);
}

SpoolResult PurgeSpoolJobs(const std::string& name) {
    std::string why;
    if (!SpoolCups::CupsAvailable(why)) {
        return Unavailable(why);
    }
    // PrinterRequest already calls into libcups while this argument is built, before AdminRequest
    // runs, which is why the library check stands above it.
    return AdminRequest(PrinterRequest(IPP_OP_PURGE_JOBS, name));
}

SpoolResult DeleteSpoolPrinter(const std::string& name) {
    std::string why;
    if (!SpoolCups::CupsAvailable(why)) {
        return Unavailable(why);
    }
    return AdminRequest(PrinterRequest(IPP_OP_CUPS_DELETE_PRINTER, name));
}

std::optional<std::string> DefaultSpoolPrinter() {
    std::string why;
    if (!SpoolCups::CupsAvailable(why)) {
        return std::nullopt;
    }
    Http http = SpoolCups::ConnectToServer();
    if (!http) {
        return std::nullopt;
    }
    Ipp response(
        Cups().cupsDoRequest(http.get(), Cups().ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/"));
    if (!response) {
        return std::nullopt;
    }
    // The reply's status is not looked at: an answer that carries no printer-name, an error
    // included, counts as no default queue.
    ipp_attribute_t* name = Cups().ippFindAttribute(response.get(), "printer-name", IPP_TAG_NAME);
    if (name == nullptr) {
        return std::nullopt;
    }
    return Text(name);
}

} // namespace Vantrel::Platform
