/*
 * Decides whether an address may be fetched and passes accepted ones to the libcurl module through
 * its function table. HttpsGet checks the scheme first, so a refused address loads no module. A
 * refusal or a failed load comes back in the result's error text. PercentEncode is independent of
 * the fetch and uses no module.
 */
#include "platform/net/HttpsGet.h"

#include "platform/module/LoadModule.h"
#include "platform/net/NetModule.h"

namespace Vantrel::Platform::Net {
namespace {

bool IsLoopbackHttp(const std::string& url) {
    constexpr std::string_view kPrefix = "http://127.0.0.1";
    if (url.compare(0, kPrefix.size(), kPrefix) != 0) {
        return false;
    }
    const char next = url.size() > kPrefix.size() ? url[kPrefix.size()] : '/';
    return next == ':' || next == '/';
}

bool IsUnreserved(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

} // namespace

std::string PercentEncode(std::string_view text) {
    constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        if (IsUnreserved(c)) {
            out += c;
            continue;
        }
        // Where char is signed, a byte such as 0xE6 would be negative and index outside kHex;
        // unsigned, it gives 14 and 6, so "%E6".
        const auto byte = static_cast<unsigned char>(c);
        out += '%';
        out += kHex[byte >> 4];
        out += kHex[byte & 0x0F];
    }
    return out;
}

S_HttpGetResult HttpsGet(const std::string& url, const S_HttpGetOptions& options) {
    S_HttpGetResult result;
    const bool loopback = options.allowLoopbackHttp && IsLoopbackHttp(url);
    if (url.rfind("https://", 0) != 0 && !loopback) {
        result.error = "only https:// addresses are fetched";
        return result;
    }
    // libcurl and its TLS and protocol libraries are mapped on the first download only.
    static const auto module = Module::LoadModule<S_NetModule>();
    // The static keeps the first load's answer, so a failed load is reported again by later calls,
    // not retried.
    if (module.table == nullptr) {
        result.error = module.error;
        return result;
    }
    module.table->fetch(url, loopback, options, result);
    return result;
}

} // namespace Vantrel::Platform::Net
