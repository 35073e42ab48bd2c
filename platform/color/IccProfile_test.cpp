/*
 * Opens profiles that the library itself built, whole and then damaged, and checks the header
 * facts or the refusal. The damaged cases start from a good sRGB profile, so each differs from an
 * accepted one in a single known way, apart from the empty and garbage inputs. Log output is
 * caught by a sink that is installed for one case at a time.
 */
#include "platform/color/IccProfile.h"

#include "common/Log.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Vantrel::Platform::Color {
namespace {

class CollectingSink : public Common::ILogSink {
  public:
    void Write(Common::LogLevel, std::string_view text) noexcept override {
        // Stores a copy, because the view may point at a string that ends with the logging call.
        lines.emplace_back(text);
    }
    std::vector<std::string> lines;
};

// Installs a sink for one scope. The sink must be declared before this object, so that it is
// detached before it is destroyed.
class ScopedSink {
  public:
    explicit ScopedSink(Common::ILogSink& sink) { Common::SetLogSink(&sink); }
    ~ScopedSink() { Common::SetLogSink(nullptr); }
    ScopedSink(const ScopedSink&) = delete;
    ScopedSink& operator=(const ScopedSink&) = delete;
};

TEST(IccProfileTest, HeaderGivesSpaceAndComponents) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::uint32_t signature;
        int components;
    };
    const Case cases[] = {
        {"sRGB", IccProfile::MakeSRGBProfileBytes(), kSignatureRGB, 3},
        {"Gray", IccProfile::MakeGrayProfileBytes(2.2), kSignatureGray, 1},
        {"Lab", IccProfile::MakeLabProfileBytes(), kSignatureLab, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.empty());
        const auto profile = IccProfile::OpenFromMemory(c.bytes);
        ASSERT_NE(profile, nullptr);
        EXPECT_EQ(profile->ColorSpaceSignature(), c.signature);
        EXPECT_EQ(profile->ComponentCount(), c.components);
        EXPECT_EQ(profile->Bytes().size(), c.bytes.size());
    }
}

TEST(IccProfileTest, RefusesDamagedAndOversizedProfilesWithALogLine) {
    const std::vector<std::uint8_t> good = IccProfile::MakeSRGBProfileBytes();
    std::vector<std::uint8_t> badMagic = good;
    badMagic.at(36) = 'X'; // the "acsp" file signature
    std::vector<std::uint8_t> hugeTagCount = good;
    // Byte 128 is the top byte of the big-endian count, so the count becomes at least 0xFF000000,
    // over four thousand million tags.
    hugeTagCount.at(128) = 0xFF; // tag count far beyond the data
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::size_t maxBytes;
    };
    // Empty and HeaderOnly (128 bytes, under the minimum of 132) stop at the length check, as does
    // the last case; the others reach the library's parser.
    const Case cases[] = {
        {"Empty", {}, IccProfile::kMaxProfileBytes},
        {"HeaderOnly", {good.begin(), good.begin() + 128}, IccProfile::kMaxProfileBytes},
        {"Garbage", std::vector<std::uint8_t>(4096, 0x5A), IccProfile::kMaxProfileBytes},
        {"BadMagic", badMagic, IccProfile::kMaxProfileBytes},
        {"HugeTagCount", hugeTagCount, IccProfile::kMaxProfileBytes},
        {"OneBytePastTheCap", good, good.size() - 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CollectingSink sink;
        const ScopedSink scoped(sink);
        EXPECT_EQ(IccProfile::OpenFromMemory(c.bytes, c.maxBytes), nullptr);
        EXPECT_FALSE(sink.lines.empty());
    }
    // The cap is inclusive: the same bytes that failed with a cap one lower open here.
    EXPECT_NE(IccProfile::OpenFromMemory(good, good.size()), nullptr);
}

} // namespace
} // namespace Vantrel::Platform::Color
