/*
 * Checks the parts of the network layer that need no server: percent-encoding and the refusal of
 * addresses. HttpsGet refuses these addresses before it asks for the libcurl module, so the tests
 * do not depend on that module being present.
 */
#include "platform/net/HttpsGet.h"

#include <gtest/gtest.h>

namespace Vantrel::Platform::Net {
namespace {

TEST(HttpsGetTest, PercentEncodeKeepsOnlyUnreservedBytes) {
    EXPECT_EQ(PercentEncode("90ms-RKSJ-H"), "90ms-RKSJ-H");
    EXPECT_EQ(PercentEncode("A+B_c.d~"), "A%2BB_c.d~");
    EXPECT_EQ(PercentEncode("../x y"), "..%2Fx%20y");
    // Bytes above 0x7F are encoded one by one, so a three-byte UTF-8 character becomes three
    // groups.
    EXPECT_EQ(PercentEncode("\xE6\x97\xA5"), "%E6%97%A5");
}

// Refused before any connection is made: nothing here reaches the network.
TEST(HttpsGetTest, OnlyHttpsAndLoopbackHttpAreFetched) {
    S_HttpGetOptions options;
    options.maxBodyBytes = 1024;
    options.allowLoopbackHttp = true;
    // Loopback is allowed here, so each address must fail on its own form; the last fails because
    // the prefix comparison is case-sensitive.
    for (const char* url : {"http://example.org/x", "ftp://127.0.0.1/x", "file:///etc/passwd",
                            "http://127.0.0.1.example.org/x", "HTTP://127.0.0.1/x"}) {
        SCOPED_TRACE(url);
        const S_HttpGetResult got = HttpsGet(url, options);
        EXPECT_FALSE(got.answered);
        EXPECT_EQ(got.error, "only https:// addresses are fetched");
    }
    options.allowLoopbackHttp = false;
    EXPECT_EQ(HttpsGet("http://127.0.0.1:1/x", options).error,
              "only https:// addresses are fetched");
}

} // namespace
} // namespace Vantrel::Platform::Net
