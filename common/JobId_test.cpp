/*
 * Checks the id functions with fixed inputs: a table of titles drives the marker search, and
 * single expectations cover formatting, validation and the record key.
 */
#include "common/JobId.h"

#include <gtest/gtest.h>

namespace Vantrel::Common {
namespace {

struct MarkerCase {
    const char* name;
    std::u16string_view title;
    // Empty when the title must yield no id; otherwise the id exactly as written in the title,
    // since the search keeps its letter case.
    std::optional<std::u16string_view> expected;
};

constexpr MarkerCase kMarkerCases[] = {
    {"UpperCaseInName", u"Report#%0123456789ABCDEF#%.doc", u"0123456789ABCDEF"},
    {"LowerCaseAfterShortCandidate", u"a#%abc#%0123456789abcdef#%", u"0123456789abcdef"},
    {"NotHex", u"x#%0123456789ABCDEG#%", std::nullopt},
    {"MixedCase", u"#%0123456789aBcDeF#%", u"0123456789aBcDeF"},
    {"TooLong", u"#%0123456789ABCDEF0#%", std::nullopt},
    {"NoClosingMark", u"#%0123456789ABCDEF", std::nullopt},
    {"NoMark", u"Plain title", std::nullopt},
    {"Empty", u"", std::nullopt},
};

TEST(JobIdTest, FindsTheMarkerInTitles) {
    for (const auto& c : kMarkerCases) {
        SCOPED_TRACE(c.name);
        const auto found = FindJobIdInDocName(c.title);
        // Must be an ASSERT: it ends the test on a mismatch, so the comparison below dereferences
        // the expected id only when there is one.
        ASSERT_EQ(found.has_value(), c.expected.has_value());
        if (found) {
            EXPECT_EQ(*found, *c.expected);
        }
    }
}

TEST(JobIdTest, FormatsAndValidates) {
    // The third part 0x12345 needs five digits and loses its top one, leaving 2345.
    EXPECT_EQ(FormatJobId(0x1A2B, 0, 0x12345), u"00001A2B00002345");
    // The user's id keeps the whole job number and adds the random part.
    EXPECT_EQ(MakeUserJobId(0x12345, 0xDEADBEEF), u"00012345DEADBEEF");
    EXPECT_TRUE(IsValidJobId(u"00012345DEADBEEF"));
    EXPECT_FALSE(IsValidJobId(u"00012345deadbeef"));
    // One digit short, with every character valid, so only the length check can refuse it.
    EXPECT_FALSE(IsValidJobId(u"00012345DEADBEE"));
    EXPECT_FALSE(IsValidJobId(u"..\\..\\Settings0"));
    EXPECT_TRUE(IsHexString(u"09afAF"));
    EXPECT_FALSE(IsHexString(u"0x"));
    EXPECT_EQ(JobRecordKey(u"00012345DEADBEEF"),
              u"Software\\Vantrel\\Quillstone\\3.0\\Jobs\\00012345DEADBEEF");
}

} // namespace
} // namespace Vantrel::Common
