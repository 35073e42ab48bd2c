/*
 * Runs the name check over a table of accepted and refused names, then over both sides of the
 * length limit.
 */
#include "platform/zip/EntryName.h"

#include <gtest/gtest.h>
#include <string>

namespace Vantrel::Platform::Zip {
namespace {

// The entry is a view with its own length, so that a case can hold a NUL byte.
struct NameCase {
    const char* name;
    std::string_view entry;
    bool safe;
};

using namespace std::string_view_literals;
// The NUL case needs the sv suffix: converted from a plain literal, the view would stop at the NUL
// and test only "a", which is accepted.
constexpr NameCase kNameCases[] = {
    {"Plain", "content.xml", true},
    {"Nested", "Pictures/a b/ü.png", true},
    {"DotsInsideAName", "a..b/..c", true},
    {"DeviceLikeButLonger", "CONSOLE/COM10", true},
    {"Empty", "", false},
    {"Parent", "../x", false},
    {"ParentInside", "a/../../x", false},
    {"Current", "./x", false},
    {"Absolute", "/abs", false},
    {"EmptyComponent", "a//b", false},
    {"TrailingSlash", "a/", false},
    {"Backslash", "a\\b", false},
    {"Drive", "C:/x", false},
    {"Stream", "file:stream", false},
    {"Nul", "a\0b"sv, false},
    {"Control", "a\nb", false},
    {"DeviceName", "NUL", false},
    {"DeviceWithExtension", "dir/com1.txt", false},
    {"DeviceLowerCase", "lpt9", false},
};

TEST(EntryNameTest, IsSafeEntryName) {
    for (const auto& c : kNameCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsSafeEntryName(c.entry), c.safe);
    }
}

TEST(EntryNameTest, LengthLimitIsTheFormatsField) {
    // A single component with no other defect, so only the length can make the difference between
    // the two.
    EXPECT_TRUE(IsSafeEntryName(std::string(65535, 'a')));
    EXPECT_FALSE(IsSafeEntryName(std::string(65536, 'a')));
}

} // namespace
} // namespace Vantrel::Platform::Zip
