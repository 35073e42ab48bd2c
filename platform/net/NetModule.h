#pragma once

#include "platform/net/HttpsGet.h"

#include <cstdint>
#include <string>

// The table of the module that holds the network layer's use of libcurl (CurlFetch.cpp).
namespace Vantrel::Platform::Net {

struct S_NetModule {
    static constexpr std::uint32_t kVersion = 1;
    static constexpr const char* kModuleFile = "qst_net_module.so";

    // The GET of an address HttpsGet has accepted (https://, or loopback http:// when
    // `loopback`), its answer or failure written into `result` (empty on entry).
    void (*fetch)(const std::string& url,
                  bool loopback,
                  const S_HttpGetOptions& options,
                  S_HttpGetResult& result);
};

} // namespace Vantrel::Platform::Net
