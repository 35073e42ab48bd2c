/*
 * Tests the creation options object together with its store, the decimal text conversion and the
 * paper size table. The fixture directs the registry to a temporary directory, so the tests write
 * real keys and can read the resulting files back. Most checks on options walk the option table by
 * index and derive their inputs from each entry's kind, range and default, so a new table entry is
 * covered without a new test. Page size, width and height need separate handling because setting
 * the first changes the other two.
 */
#include "frontend/options/CCreationOptions.h"

#include "common/CWinRegKey.h"
#include "frontend/options/OptionsStore.h"
#include "frontend/options/PaperSizes.h"
#include "tests/fixtures/TempDir.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace Vantrel::KRD {
namespace {

using Common::CWinRegKey;
using namespace Platform;

const std::u16string kOptionsPath = u"Software\\Vantrel\\Quillstone\\3.0\\Options";

// GoogleTest builds a new fixture for each test, so each one starts with its own directory and no
// stored values.
class CCreationOptionsTest : public ::testing::Test {
  protected:
    // The variable must be set before a test opens its first key. The last argument, 1, replaces a
    // value inherited from the environment.
    void SetUp() override { setenv("QST_REGISTRY_DIR", dir.Path().c_str(), 1); }
    void TearDown() override { unsetenv("QST_REGISTRY_DIR"); }
    CWinRegKey OptionsKey() {
        CWinRegKey key;
        // EXPECT is needed here, since the ASSERT macros return without a value and do not compile
        // in a function that returns one.
        EXPECT_TRUE(
            key.Create(HKEY_CURRENT_USER, kOptionsPath, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS));
        return key;
    }
    // Everything the store's files hold, to look for a secret in them.
    std::string StoreBytes() {
        std::string bytes;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.Path())) {
            if (entry.is_regular_file()) {
                // Binary mode keeps the bytes as they are on disk.
                std::ifstream in(entry.path(), std::ios::binary);
                bytes.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            }
        }
        return bytes;
    }

    // Created before SetUp and destroyed after TearDown, so the variable never names a directory
    // that is already gone.
    Testing::TempDir dir;
};

// A value of the option that is in range and differs from its default.
S_OptionValue OtherValue(const S_OptionSpec& spec) {
    S_OptionValue value;
    switch (spec.kind) {
    case OptionKind::Int:
        // Takes the upper end unless that is the default, then the lower end. With a range of 0 to
        // 1, a default of 0 gives 1 and a default of 1 gives 0.
        value.number = spec.defaultValue == spec.maximum ? spec.minimum : spec.maximum;
        break;
    case OptionKind::Length:
    case OptionKind::Real:
        // Steps up by a quarter, or down when that would pass the maximum: a default of 210 gives
        // 210.25. A quarter is exact in binary, so the sum adds no rounding of its own here.
        value.number =
            spec.defaultValue + (spec.defaultValue + 0.25 <= spec.maximum ? 0.25 : -0.25);
        break;
    case OptionKind::Text:
    case OptionKind::Password:
        // Mixes quotes, a backslash, parentheses, a percent sign and characters outside ASCII,
        // which a store that escapes or re-encodes text badly would change.
        value.text = u"\"C:\\a (b)\" \u00e9\u65e5 @Page 1@ 12,5%";
        break;
    }
    return value;
}

void Set(CCreationOptions& options, OptionId id, const S_OptionValue& value) {
    const S_OptionSpec& spec = SpecOf(id);
    CError result;
    if (spec.kind == OptionKind::Int) {
        // OtherValue works from the range, and a range end need not be a known page size code.
        // Code 2 is valid and differs from the default, 204.
        result = id == OptionId::PageSize
                     ? options.SetNumber(id, 2)
                     : options.SetNumber(id, static_cast<std::int32_t>(value.number));
    } else if (spec.kind == OptionKind::Text || spec.kind == OptionKind::Password) {
        result = options.SetText(id, value.text);
    } else {
        result = options.SetReal(id, value.number);
    }
    // The option's name goes into the message because callers run this in a loop over the table.
    EXPECT_EQ(result.code, 0) << spec.name;
}

// Every option set to a value other than its default, main and watermark values alike, comes
// back from the store as it was; passwords never reach the store.
TEST_F(CCreationOptionsTest, EveryValueRoundTripsThroughTheStoreButPasswords) {
    CCreationOptions written;
    ASSERT_EQ(written.InsertWatermark().code, 0);
    ASSERT_EQ(written.InsertWatermark().code, 0);
    // The second insert left watermark 1 selected, so the watermark options in this loop go to
    // that one.
    for (std::size_t i = 0; i < kOptionCount; ++i) {
        const auto id = static_cast<OptionId>(i);
        if (id == OptionId::PageWidth || id == OptionId::PageHeight) {
            continue; // set below, after the page size that sets them
        }
        Set(written, id, OtherValue(kOptionSpecs[i]));
    }
    // 123.45 has no exact binary form and 300.5 has one; both must come back from their text as
    // the same double.
    ASSERT_EQ(written.SetPageWidth(123.45).code, 0);
    ASSERT_EQ(written.SetPageHeight(0.5 + 300).code, 0);
    // Gives watermark 0 a text of its own, so entries that were swapped or merged in the store
    // would show.
    ASSERT_EQ(written.SelectWatermark(0).code, 0);
    ASSERT_EQ(written.SetWatermarkText(u"first").code, 0);
    // Replaces the loop's password values with ones that share a marker, which the search through
    // the store's files looks for at the end.
    ASSERT_EQ(written.SetOpenPassword(u"s3cr3t-open").code, 0);
    ASSERT_EQ(written.SetPermissionsPassword(u"s3cr3t-owner").code, 0);
    CWinRegKey key = OptionsKey();
    ASSERT_EQ(written.Save(key.GetHandle()).code, 0);

    CCreationOptions read;
    ASSERT_EQ(read.Load(key.GetHandle()).code, 0);
    ASSERT_EQ(read.GetWatermarkCount(), 2);
    for (std::size_t i = 0; i < kOptionCount; ++i) {
        const S_OptionSpec& spec = kOptionSpecs[i];
        SCOPED_TRACE(std::string(spec.name));
        // Index 1 is the watermark the loop filled; watermark 0 is checked separately by its text.
        const S_OptionValue& got =
            spec.place == OptionPlace::Watermark ? read.Watermarks()[1][i] : read.MainValues()[i];
        const S_OptionValue& want = spec.place == OptionPlace::Watermark
                                        ? written.Watermarks()[1][i]
                                        : written.MainValues()[i];
        if (spec.kind == OptionKind::Password) {
            EXPECT_TRUE(got.text.empty());
            continue;
        }
        // Compared exactly, without a tolerance, so the decimal text has to carry enough digits to
        // restore the double.
        EXPECT_EQ(got.number, want.number);
        EXPECT_EQ(got.text, want.text);
    }
    // No SelectWatermark call comes first: this also checks that Load leaves watermark 0 selected.
    EXPECT_EQ(read.GetWatermarkText(), u"first");
    EXPECT_EQ(read.GetPageWidth(), 123.45);

    // The layout: named values, the document values in their sub-key, lengths as text.
    std::uint32_t number = 0;
    std::u16string text;
    EXPECT_TRUE(key.ReadDWORD(u"SecurePDF", number));
    EXPECT_EQ(number, 1u);
    EXPECT_TRUE(key.ReadString(u"PageWidth", text));
    EXPECT_EQ(text, u"123.45");
    CWinRegKey document;
    ASSERT_TRUE(document.Open(key, u"Document", KEY_READ));
    EXPECT_TRUE(document.ReadDWORD(u"PDFVersion", number));
    EXPECT_TRUE(document.ReadString(u"Title", text));
    EXPECT_FALSE(key.ReadString(u"OpenPassword", text));
    EXPECT_EQ(StoreBytes().find("s3cr3t"), std::string::npos);
}

// A setter takes its range's ends and refuses one past them, keeping the value it had.
TEST_F(CCreationOptionsTest, SettersKeepTheirRanges) {
    CCreationOptions options;
    // Without a selected watermark the setters of watermark options would refuse even valid
    // values.
    ASSERT_EQ(options.InsertWatermark().code, 0);
    for (std::size_t i = 0; i < kOptionCount; ++i) {
        const S_OptionSpec& spec = kOptionSpecs[i];
        const auto id = static_cast<OptionId>(i);
        // Text has no numeric range, and the page size accepts codes rather than a continuous
        // range; it is checked after the loop.
        if (spec.kind == OptionKind::Text || spec.kind == OptionKind::Password ||
            id == OptionId::PageSize) {
            continue;
        }
        SCOPED_TRACE(std::string(spec.name));
        EXPECT_EQ(options.GetReal(id), spec.defaultValue);
        EXPECT_EQ(options.SetReal(id, spec.minimum).code, 0);
        EXPECT_EQ(options.SetReal(id, spec.maximum).code, 0);
        // The smallest step that makes sense for the kind: an integer range of 0 to 1 is tried at
        // -1 and 2, a length at 0.01 past each end.
        const double step = spec.kind == OptionKind::Int ? 1 : 0.01;
        EXPECT_EQ(options.SetReal(id, spec.minimum - step).code, TRN::kWrongParameter);
        EXPECT_EQ(options.SetReal(id, spec.maximum + step).code, TRN::kWrongParameter);
        // The maximum was the last value accepted, so finding it here shows that both refused
        // calls changed nothing.
        EXPECT_EQ(options.GetReal(id), spec.maximum);
    }
    // Page sizes are codes; a named one sets the page's width and height.
    EXPECT_EQ(options.SetPageSize(5).code, TRN::kWrongParameter);
    EXPECT_EQ(options.SetPageSize(211).code, TRN::kWrongParameter);
    // The loop left width and height at their maximum, so 210 and 297 can only come from this
    // call.
    ASSERT_EQ(options.SetPageSize(204).code, 0);
    EXPECT_EQ(options.GetPageWidth(), 210);
    EXPECT_EQ(options.GetPageHeight(), 297);
    ASSERT_EQ(options.SetPageSize(4).code, 0);
    EXPECT_EQ(options.GetPageWidth(), 215.9);
    // Code 0 is valid but names no size, so the width from code 4 has to stay.
    EXPECT_EQ(options.SetPageSize(0).code, 0);
    EXPECT_EQ(options.GetPageWidth(), 215.9);
}

// Hostile store values keep what the object had; an empty key is "nothing stored".
TEST_F(CCreationOptionsTest, BadStoredValuesKeepTheirDefaults) {
    CWinRegKey key = OptionsKey();
    CCreationOptions options;
    // The key exists but is empty. The same object is loaded again below, so a failed Load must
    // leave it usable.
    EXPECT_EQ(options.Load(key.GetHandle()).code, TRN::kFileDamaged);
    ASSERT_TRUE(key.WriteDWORD(u"Scaling", 0));             // below its range
    ASSERT_TRUE(key.WriteString(u"ColorResolution", u"7")); // of another type
    // Refused for its exponent; the number would also be too large for a double.
    ASSERT_TRUE(key.WriteString(u"PageWidth", u"1e400"));
    ASSERT_TRUE(key.WriteString(u"PageHeight", u"2,5"));
    // Lies between groups of known codes, so the default 204 stays.
    ASSERT_TRUE(key.WriteDWORD(u"PageSize", 250));
    CWinRegKey list;
    ASSERT_TRUE(list.Create(key, u"Watermarks", REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS));
    // As an unsigned number this is 4294967295, which Load cuts to 1000; read as a signed one it
    // would be -1 and give no watermarks.
    ASSERT_TRUE(list.WriteDWORD(u"Count", 0xFFFFFFFF));
    EXPECT_EQ(options.Load(key.GetHandle()).code, 0);
    EXPECT_EQ(options.GetScaling(), 100);
    EXPECT_EQ(options.GetColorResolution(), 300);
    EXPECT_EQ(options.GetPageWidth(), 210);
    EXPECT_EQ(options.GetPageHeight(), 297);
    EXPECT_EQ(options.GetPageSize(), 204);
    EXPECT_EQ(options.GetWatermarkCount(), 1000);
}

// Follows one list through its operations: inserting gives a, b, c; moving 2 to 0 gives c, a, b;
// deleting index 1 gives c, b. The text read after each step shows which watermark is selected.
TEST_F(CCreationOptionsTest, WatermarkListOperations) {
    CCreationOptions options;
    EXPECT_EQ(options.SetWatermarkText(u"none selected").code, TRN::kWrongParameter);
    for (const char16_t* text : {u"a", u"b", u"c"}) {
        ASSERT_EQ(options.InsertWatermark().code, 0);
        ASSERT_EQ(options.SetWatermarkText(text).code, 0);
    }
    ASSERT_EQ(options.MoveWatermark(2, 0).code, 0);
    EXPECT_EQ(options.GetWatermarkText(), u"c");
    ASSERT_EQ(options.SelectWatermark(1).code, 0);
    EXPECT_EQ(options.GetWatermarkText(), u"a");
    ASSERT_EQ(options.DeleteWatermark().code, 0);
    EXPECT_EQ(options.GetWatermarkText(), u"b");
    EXPECT_EQ(options.GetWatermarkCount(), 2);
    // Two watermarks are left, so 1 is the last valid index.
    EXPECT_EQ(options.SelectWatermark(2).code, TRN::kWrongParameter);
    EXPECT_EQ(options.MoveWatermark(0, 5).code, TRN::kWrongParameter);
}

TEST(OptionsStoreTest, DecimalsNeverGoThroughTheLocale) {
    // German number formatting uses a decimal comma, which printf and strtod would follow.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    for (const double value : {210.0, 148.5, -0.25, 215.9, 5080.0}) {
        const std::u16string text = FormatDecimal(value);
        EXPECT_EQ(text.find(u','), std::u16string::npos);
        // An empty result never equals a number, so a failed parse fails here too.
        EXPECT_EQ(ParseDecimal(text), value);
    }
    // The locale belongs to the whole process, so it is put back for the tests that run later.
    std::setlocale(LC_ALL, "C");
    // The parser is stricter than strtod, which would accept the exponent, "nan", "inf" and the
    // leading space.
    for (const char16_t* bad : {u"", u"1,5", u"1e3", u"nan", u"inf", u" 1", u"--1"}) {
        EXPECT_FALSE(ParseDecimal(bad).has_value()) << std::string(bad, bad + 0);
    }
}

TEST(PaperSizesTest, NamedCodes) {
    struct Case {
        std::int32_t code;
        double width, height;
    };
    // Codes from each group with their sizes in millimetres, width first.
    constexpr Case kCases[] = {{1, 279.4, 431.8},   {4, 215.9, 279.4}, {100, 914.4, 1219.2},
                               {104, 228.6, 304.8}, {200, 841, 1189},  {204, 210, 297},
                               {210, 26, 37},       {305, 176, 250},   {404, 229, 324}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.code);
        const auto size = PaperSizeOfCode(c.code);
        // Stops the test before an empty result is dereferenced.
        ASSERT_TRUE(size);
        EXPECT_EQ(size->widthMm, c.width);
        EXPECT_EQ(size->heightMm, c.height);
    }
    // Values just outside the groups, such as 5 after 4 and 99 before 100, plus 0 and a negative
    // code.
    for (const std::int32_t code : {0, 5, 99, 105, 199, 211, 311, 411, -1}) {
        EXPECT_FALSE(PaperSizeOfCode(code)) << code;
    }
}

} // namespace
} // namespace Vantrel::KRD
