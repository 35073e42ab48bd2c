/*
 * Loads libcups at run time and fills a table of function pointers that the rest of the layer
 * calls through. The first request triggers the load, and its outcome, good or bad, is kept for
 * the life of the process. CupsAvailable exposes that outcome as a flag and a reason, and Cups
 * hands out the table only when the load succeeded; ConnectToServer goes through that table too.
 */
#include "platform/spool/CupsLibrary.h"

#include "platform/module/LoadModule.h"

#include <stdexcept>

namespace Vantrel::Platform::SpoolCups {
namespace {

constexpr const char* kCupsLibrary = "libcups.so.2";
constexpr int kConnectTimeoutMs = 30000;

// The table may be partly filled when the error is set, so it is usable only while the error is
// empty.
struct S_LoadedCups {
    S_CupsApi api{};
    std::string error; // empty when every function was found
};

S_LoadedCups LoadCups() {
    S_LoadedCups loaded;
    void* library = Module::OpenSystemLibrary(kCupsLibrary, loaded.error);
    if (library == nullptr) {
        loaded.error = "the print server's library cannot be opened: " + loaded.error;
        return loaded;
    }
    S_CupsApi& api = loaded.api;
    Module::SymbolBinder bind(library);
    bind(api.cupsAddOption, "cupsAddOption");
    bind(api.cupsDoFileRequest, "cupsDoFileRequest");
    bind(api.cupsDoRequest, "cupsDoRequest");
    bind(api.cupsEncodeOptions2, "cupsEncodeOptions2");
    bind(api.cupsEncryption, "cupsEncryption");
    bind(api.cupsFreeJobs, "cupsFreeJobs");
    bind(api.cupsFreeOptions, "cupsFreeOptions");
    bind(api.cupsGetJobs2, "cupsGetJobs2");
    bind(api.cupsLastError, "cupsLastError");
    bind(api.cupsLastErrorString, "cupsLastErrorString");
    bind(api.cupsPrintFile2, "cupsPrintFile2");
    bind(api.cupsServer, "cupsServer");
    bind(api.cupsUser, "cupsUser");
    bind(api.cupsSetServer, "cupsSetServer");
    bind(api.httpAssembleURIf, "httpAssembleURIf");
    bind(api.httpClose, "httpClose");
    bind(api.httpConnect2, "httpConnect2");
    bind(api.ippAddBoolean, "ippAddBoolean");
    bind(api.ippAddInteger, "ippAddInteger");
    bind(api.ippAddString, "ippAddString");
    bind(api.ippAddStrings, "ippAddStrings");
    bind(api.ippDelete, "ippDelete");
    bind(api.ippErrorString, "ippErrorString");
    bind(api.ippFindAttribute, "ippFindAttribute");
    bind(api.ippFirstAttribute, "ippFirstAttribute");
    bind(api.ippGetCount, "ippGetCount");
    bind(api.ippGetInteger, "ippGetInteger");
    bind(api.ippGetName, "ippGetName");
    bind(api.ippGetString, "ippGetString");
    bind(api.ippNextAttribute, "ippNextAttribute");
    bind(api.ippNewRequest, "ippNewRequest");
    bind(api.ippPort, "ippPort");
    // Checked once after all the binds, so one absent function is enough to mark the whole library
    // unusable.
    if (!bind.Missing().empty()) {
        loaded.error =
            std::string("the print server's library ") + kCupsLibrary + " has no " + bind.Missing();
    }
    return loaded;
}

const S_LoadedCups& Loaded() {
    // Initialisation of a local static runs once even when threads race to it. A failure is
    // remembered too, so a libcups installed later is not noticed until the program restarts.
    static const S_LoadedCups loaded = LoadCups();
    return loaded;
}

} // namespace

bool CupsAvailable(std::string& error) {
    error = Loaded().error;
    return error.empty();
}

// The noexcept deleters in the header call this as well, and a throw from there would terminate
// the program.
const S_CupsApi& Cups() {
    if (!Loaded().error.empty()) {
        throw std::logic_error("libcups used without CupsAvailable: " + Loaded().error);
    }
    return Loaded().api;
}

Http ConnectToServer() {
    const S_CupsApi& cups = Cups();
    // Must precede cupsServer() below, which would otherwise return the name libcups remembered
    // earlier.
    cups.cupsSetServer(nullptr);
    // The 1 asks for a blocking connection, and the attempt is given up after 30000 ms; a failure
    // yields an empty holder, not an exception.
    return Http(cups.httpConnect2(cups.cupsServer(), cups.ippPort(), nullptr, AF_UNSPEC,
                                  cups.cupsEncryption(), 1, kConnectTimeoutMs, nullptr));
}

} // namespace Vantrel::Platform::SpoolCups
