#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The network layer: one HTTPS GET through libcurl, the only place that includes curl. Used to
// fetch CMap files that no local folder holds.
namespace Vantrel::Platform::Net {

struct S_HttpGetOptions {
    // The body is refused (tooLarge) once it would pass this many bytes.
    std::int64_t maxBodyBytes = 0;
    // Each connection attempt; a refused or timed-out connection is tried `retries` more times,
    // a second apart.
    long connectTimeoutMs = 30000;
    int retries = 1;
    // The whole transfer, so a server that trickles cannot hold the caller for ever.
    long totalTimeoutMs = 120000;
    std::string userAgent = "Quillstone/1.0";
    // Plain "http://127.0.0.1..." is accepted too: tests run a server on the loopback address
    // without a certificate. Every other URL must be https://, and no redirect is followed.
    bool allowLoopbackHttp = false;
};

struct S_HttpGetResult {
    bool answered = false; // the server sent a status
    long status = 0;
    bool tooLarge = false;
    std::vector<std::uint8_t> body;
    std::string error; // why there is no answer (or the body was refused), for a message
};

// GETs the URL with the system's proxy settings. Never throws except bad_alloc; a URL of
// another scheme is refused without any connection. Any thread (each call has its own handle).
[[nodiscard]] S_HttpGetResult HttpsGet(const std::string& url, const S_HttpGetOptions& options);

// The text with every byte but the unreserved ones (A-Z a-z 0-9 - . _ ~) written as %XX.
[[nodiscard]] std::string PercentEncode(std::string_view text);

} // namespace Vantrel::Platform::Net
