// The module that holds the network layer's use of libcurl (NetModule.h), loaded by
// HttpsGet.cpp on the first download.
#include "platform/module/LoadModule.h"
#include "platform/net/NetModule.h"

#include <chrono>
#include <curl/curl.h>
#include <memory>
#include <thread>

namespace Vantrel::Platform::Net {
namespace {

// Closes the handle when Fetch leaves its scope; unique_ptr skips the deleter for null, so a
// failed curl_easy_init needs no cleanup.
struct CurlEasyDelete {
    void operator()(CURL* handle) const noexcept { curl_easy_cleanup(handle); }
};
using CurlEasy = std::unique_ptr<CURL, CurlEasyDelete>;

// Links Fetch to WriteBody, which receives it through CURLOPT_WRITEDATA. The flag tells the size
// refusal apart from other write errors.
struct S_Sink {
    std::vector<std::uint8_t>* body = nullptr;
    std::int64_t maxBytes = 0;
    bool tooLarge = false;
};

// A C callback: nothing may throw out of it.
std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* sink = static_cast<S_Sink*>(user);
    const std::size_t bytes = size * count;
    try {
        // Tested before the insert, so the body never grows past the limit: with maxBytes 1024 and
        // 1000 bytes held, a chunk of 24 is kept and one of 25 is refused.
        if (static_cast<std::int64_t>(sink->body->size() + bytes) > sink->maxBytes) {
            sink->tooLarge = true;
            return 0; // ends the transfer with a write error
        }
        sink->body->insert(sink->body->end(), data, data + bytes);
        return bytes;
    } catch (...) {
        // tooLarge stays false here, so Fetch reports libcurl's write error rather than a size
        // refusal.
        return 0;
    }
}

void Fetch(const std::string& url,
           bool loopback,
           const S_HttpGetOptions& options,
           S_HttpGetResult& result) {
    const CurlEasy curl(curl_easy_init());
    if (!curl) {
        result.error = "the network library cannot start";
        return;
    }
    S_Sink sink{&result.body, options.maxBodyBytes, false};
    CURL* h = curl.get();
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, loopback ? "http" : "https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps libcurl from using signals for its timeouts; signals are process-wide and would
    // disturb other threads.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, options.totalTimeoutMs);
    curl_easy_setopt(h, CURLOPT_USERAGENT, options.userAgent.c_str());
    // Stops an answer whose declared length is too large; WriteBody catches those that declare
    // none.
    curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBodyBytes));
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);
    if (loopback) {
        curl_easy_setopt(h, CURLOPT_NOPROXY, "127.0.0.1"); // a test server is never proxied
    }
    CURLcode code = CURLE_OK;
    // Each try gets the full transfer timeout: the defaults allow two tries of 120 s and a 1 s
    // pause, 241 s in all.
    for (int attempt = 0; attempt <= options.retries; ++attempt) {
        // A try that timed out midway may have left bytes, which would otherwise be joined to the
        // next answer and count against its limit.
        result.body.clear();
        code = curl_easy_perform(h);
        if (code != CURLE_COULDNT_CONNECT && code != CURLE_OPERATION_TIMEDOUT) {
            break;
        }
        if (attempt < options.retries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        }
    }
    // The status stays 0 when no response came. An HTTP error such as 404 counts as answered and
    // sets no error text.
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    result.status = status;
    result.answered = status != 0;
    result.tooLarge = sink.tooLarge || code == CURLE_FILESIZE_EXCEEDED;
    // Tested before the code, because WriteBody's refusal arrives as a general write error whose
    // text would hide the reason.
    if (result.tooLarge) {
        result.body.clear();
        result.error = "the answer is larger than allowed";
    } else if (code != CURLE_OK) {
        result.error = curl_easy_strerror(code);
    }
}

constexpr S_NetModule kTable{Fetch};

} // namespace
} // namespace Vantrel::Platform::Net

extern "C" __attribute__((visibility("default"))) const void*
qst_module_table(std::uint32_t* version, std::size_t* bytes) {
    return Vantrel::Platform::Module::HandOutTable(Vantrel::Platform::Net::kTable, version, bytes);
}
