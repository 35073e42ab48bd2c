/*
 * Tests loading, repair, saving and window placement against a real registry section kept in a
 * temporary folder. The folder lasts for the whole suite, while SetUp deletes and recreates the
 * profile section before each test, so no stored value passes from one test to the next. Tests put
 * raw values in through the section key, run the code, then check both the record and what the
 * store holds afterwards. That second check matters because loading also writes: some values are
 * repaired in place and others must stay untouched.
 */
#include "convert/model/ConversionOptions.h"

#include "common/CWinRegKey.h"
#include "tests/fixtures/TempDir.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>

namespace Vantrel::QST {

namespace {

using Vantrel::Common::CWinRegKey;
namespace Platform = Vantrel::Platform;

// Every test gets a fresh profile section in a private registry folder.
class ConversionOptionsTest : public ::testing::Test {
  protected:
    // The environment variable is set before any test opens a key, so that the registry calls use
    // the temporary folder.
    static void SetUpTestSuite() {
        folder = std::make_unique<Vantrel::Testing::TempDir>();
        ASSERT_EQ(setenv("QST_REGISTRY_DIR", folder->Path().c_str(), 1), 0);
    }
    // The variable is cleared before the folder is deleted, so it never names a folder that is
    // gone.
    static void TearDownTestSuite() {
        unsetenv("QST_REGISTRY_DIR");
        folder.reset();
    }
    void SetUp() override {
        // The section is deleted through its parent key and then created empty. The result of the
        // delete is ignored, because before the first test there is nothing to delete.
        CWinRegKey parent;
        ASSERT_TRUE(parent.Create(Platform::HKEY_CURRENT_USER, u"Software\\Vantrel\\Quillstone",
                                  Platform::REG_OPTION_NON_VOLATILE, Platform::KEY_ALL_ACCESS));
        (void)parent.DeleteSubKeyTree(u"3.0");
        ASSERT_TRUE(section.Create(Platform::HKEY_CURRENT_USER, std::u16string(kProfileSectionKey),
                                   Platform::REG_OPTION_NON_VOLATILE, Platform::KEY_ALL_ACCESS));
    }

    // Reads the store directly rather than through the options code. nullopt stands for a value
    // that cannot be read as a DWORD, which lets a test tell "not written" from "written as 0".
    std::optional<std::uint32_t> Stored(const std::u16string& name) {
        std::uint32_t value = 0;
        return section.ReadDWORD(name, value) ? std::optional(value) : std::nullopt;
    }

    // Static because the suite-level set-up and tear-down, which are static too, create and
    // release it. The key below belongs to the single test.
    static inline std::unique_ptr<Vantrel::Testing::TempDir> folder;
    CWinRegKey section;
};

TEST_F(ConversionOptionsTest, FreshProfileGivesEveryDefaultAndWritesTheDefaultsBack) {
    ConversionOptions options;
    // The overload without a key opens the user's section itself, so this also checks that it
    // reaches the same section as the fixture's key.
    LoadConversionOptions(options);
    ConversionOptions expected;
    expected.WordPageMargins.fill(0.0);
    EXPECT_EQ(options, expected);

    // A sample of the rows that write back when their value is missing, with the built-in default
    // each should leave in the store.
    const std::pair<const char16_t*, std::uint32_t> written[] = {
        {u"bForceSpaces", 1},
        {u"bEuropNumbers", 0},
        {u"bImagesToBkgrnd", 1},
        {u"bTrailMinusesExcel", 0},
        {u"iHeader", 36},
        {u"iMaxHeadFootFontSz", 20},
        {u"OCR_mode", 1},
        {u"DEFAULT_CONVERSION_FACTOR_DX", 125},
        {u"Column Paragraph Min Width", 1944},
        {u"Show Quick Start Tip", 1},
        {u"DoNotShowWordConversionMethodDialog", 0}};
    for (const auto& [name, value] : written) {
        // Copies the UTF-16 name character by character into a narrow string for the trace, which
        // works because the names are plain ASCII.
        SCOPED_TRACE(std::string(name, name + std::char_traits<char16_t>::length(name)));
        EXPECT_EQ(Stored(name), value);
    }
    // The values from here on must remain absent: their fallbacks count as valid or their rule
    // forbids writing back, so a load leaves no trace of them.
    EXPECT_EQ(Stored(u"DefaultWordConversionMethod"), std::nullopt)
        << "its profile default is valid";
    EXPECT_EQ(Stored(u"DefaultWordConversionFormat"), std::nullopt);
    EXPECT_EQ(Stored(u"Show Helper Balloons"), std::nullopt) << "never written back";
    std::u16string margin;
    EXPECT_FALSE(section.ReadString(u"Word Print Margins Value", margin));
}

TEST_F(ConversionOptionsTest, StoredValuesAreTakenOrRepairedAndWrittenBack) {
    // Exactly one of the two member pointers is set in each row and says which type of member to
    // check. For a switch, expected is 0 or 1. storedAfter is the DWORD the profile should hold
    // once the load is done.
    struct Case {
        const char16_t* name;
        std::uint32_t stored;
        std::int32_t ConversionOptions::*integer;
        bool ConversionOptions::*boolean;
        std::int32_t expected;
        std::uint32_t storedAfter;
    };
    using O = ConversionOptions;
    // Rows sit on or just past the limits. 72 and 4320 are the top of their ranges and are kept,
    // while 1439 is one below 1440 and gives the default 1944. The balloon row with 5 reads as
    // true and stays 5, whereas the quick-start row with 7 is rewritten to 1.
    const Case kCases[] = {
        {u"iHeader", static_cast<std::uint32_t>(-5), &O::iHeader, nullptr, 36, 36},
        {u"iFooter", 72, &O::iFooter, nullptr, 72, 72},
        {u"OCR_mode", 0, &O::OCR_mode, nullptr, 1, 1},
        {u"OCR_mode", 3, &O::OCR_mode, nullptr, 3, 3},
        {u"iResolution", 3, &O::iResolution, nullptr, 1, 1},
        {u"Column Paragraph Min Width", 1439, &O::ColumnParagraphMinWidth, nullptr, 1944, 1944},
        {u"Column Paragraph Min Width", 4320, &O::ColumnParagraphMinWidth, nullptr, 4320, 4320},
        {u"DEFAULT_CONVERSION_FACTOR_DX", 1, &O::DEFAULT_CONVERSION_FACTOR_DX, nullptr, 125, 125},
        {u"iMaxHeadFootFontSz", 41, &O::iMaxHeadFootFontSz, nullptr, 20, 20},
        {u"DefaultWordConversionMethod", 4, &O::DefaultWordConversionMethod, nullptr, 1, 1},
        {u"bDefaultMargins", 1, nullptr, &O::bDefaultMargins, 1, 1},
        {u"bForceSpaces", 0, nullptr, &O::bForceSpaces, 0, 0},
        {u"bHeader", 2, nullptr, &O::bHeader, 0, 0},
        {u"bImagesToBkgrnd", 7, nullptr, &O::bImagesToBkgrnd, 1, 1},
        {u"Show Quick Start Tip", 7, nullptr, &O::ShowQuickStartTip, 1, 1},
        {u"Show Quick Start Tip", 0, nullptr, &O::ShowQuickStartTip, 0, 0},
        {u"Show Helper Balloons", 0, nullptr, &O::ShowHelperBalloons, 0, 0},
        {u"Show Helper Balloons", 5, nullptr, &O::ShowHelperBalloons, 1, 5},
        {u"DoNotShowWordConversionMethodDialog", 3, nullptr,
         &O::DoNotShowWordConversionMethodDialog, 1, 3},
        {u"DoNotShowWordConversionMethodDialog", 4, nullptr,
         &O::DoNotShowWordConversionMethodDialog, 0, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)) +
                     " = " + std::to_string(c.stored));
        ASSERT_TRUE(section.WriteDWORD(c.name, c.stored));
        // A new record for each row, so that a repaired member falls back to the built-in default
        // and not to a value loaded by an earlier row.
        ConversionOptions options;
        LoadConversionOptions(options, section);
        const std::int32_t got = c.integer != nullptr ? options.*c.integer : options.*c.boolean;
        EXPECT_EQ(got, c.expected);
        EXPECT_EQ(Stored(c.name), c.storedAfter);
    }
}

// The text "1" is not read as a DWORD, so the switch keeps its default false, and the write-back
// replaces the text with a DWORD 0.
TEST_F(ConversionOptionsTest, ValuesOfTheWrongTypeCountAsMissing) {
    ASSERT_TRUE(section.WriteString(u"bKeepPDFfonts", u"1"));
    ConversionOptions options;
    LoadConversionOptions(options, section);
    EXPECT_FALSE(options.bKeepPDFfonts);
    EXPECT_EQ(Stored(u"bKeepPDFfonts"), 0U);
}

TEST_F(ConversionOptionsTest, MarginIsTakenOnlyBetweenZeroAndOneInch) {
    struct Case {
        const char16_t* stored;
        double points;
    };
    // Valid text gives inches times 72: 0.5 gives 36 points and " 0.25", with its leading blank,
    // gives 18. "1.5" and "-0.1" are out of range, "nan" parses but is not finite, and "abc" does
    // not parse; all four give 0.
    constexpr Case kCases[] = {{u"0.5", 36.0}, {u"1.5", 0.0}, {u" 0.25", 18.0},
                               {u"nan", 0.0},  {u"abc", 0.0}, {u"-0.1", 0.0}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(
            std::string(c.stored, c.stored + std::char_traits<char16_t>::length(c.stored)));
        ASSERT_TRUE(section.WriteString(u"Word Print Margins Value", c.stored));
        ConversionOptions options;
        LoadConversionOptions(options, section);
        EXPECT_EQ(options.WordPageMargins,
                  (std::array<double, 4>{c.points, c.points, c.points, c.points}));
        std::u16string after;
        ASSERT_TRUE(section.ReadString(u"Word Print Margins Value", after));
        EXPECT_EQ(after, c.stored) << "the margin is never written back";
    }
}

TEST_F(ConversionOptionsTest, WordFormatIsZeroWithTheSecondMethod) {
    ASSERT_TRUE(section.WriteDWORD(u"DefaultWordConversionMethod", 2));
    ASSERT_TRUE(section.WriteDWORD(u"DefaultWordConversionFormat", 1));
    ConversionOptions options;
    LoadConversionOptions(options, section);
    EXPECT_EQ(options.DefaultWordConversionMethod, 2);
    EXPECT_EQ(options.DefaultWordConversionFormat, 0);
    // Only the method is changed. The format becomes 1 again because the first load set it to 0 in
    // the record and left the stored 1 alone.
    ASSERT_TRUE(section.WriteDWORD(u"DefaultWordConversionMethod", 3));
    LoadConversionOptions(options, section);
    EXPECT_EQ(options.DefaultWordConversionFormat, 1);
}

// Every member away from its default (and valid), so a round trip shows each one is stored.
ConversionOptions EveryOptionChanged() {
    ConversionOptions o;
    o.WordPrintMarginsValue = 0.75;
    // A new switch must be added to this list too; left at its default, it would pass the round
    // trip even if it were never stored.
    for (bool* flag : {&o.bTrailMinusesExcel,
                       &o.bSmartVectGr,
                       &o.bImagesToBkgrnd,
                       &o.bLinesToRTF,
                       &o.bDownsampleImages,
                       &o.bAnchorGraphicsToPar,
                       &o.bUseBWforUnknownColors,
                       &o.bShowInvalidUnicodeChars,
                       &o.bOCR_Zoning,
                       &o.bKeepHyphens,
                       &o.bDefaultMargins,
                       &o.bHeader,
                       &o.bFooter,
                       &o.bEuropNumbers,
                       &o.bForceSpaces,
                       &o.bForceSpacesForNumbers,
                       &o.bForceSpacesForOCR,
                       &o.bCalcVLinesForOCR,
                       &o.bEliminateRepeatedChars,
                       &o.bEliminateRepeatedForExcelOnly,
                       &o.bKeepSeparateUSD,
                       &o.bKeepPDFfonts,
                       &o.bExcelFonts,
                       &o.bExcelSpacing,
                       &o.bShowCustomExcelPanel,
                       &o.bConvertImagePages,
                       &o.bDataAsTxt,
                       &o.bExcelTableUnfold,
                       &o.ShowHelperBalloons,
                       &o.ShowQuickStartTip,
                       &o.DoNotShowWordConversionMethodDialog}) {
        *flag = !*flag;
    }
    // Most of these integers are limits of their ranges, so the round trip also shows that the
    // limits themselves are accepted.
    o.iResolution = 2;
    o.iHeader = 0;
    o.iFooter = 72;
    o.iMaxHeadFootFontSz = 5;
    o.OCR_mode = 3;
    o.DEFAULT_CONVERSION_FACTOR_DX = 1000;
    o.ColumnParagraphMinWidth = 1440;
    // Method 3 and not 2, because method 2 would force the format below back to 0.
    o.DefaultWordConversionMethod = 3;
    o.DefaultWordConversionFormat = 1;
    return o;
}

// The derived members are not set by EveryOptionChanged. Saving fills them in through the repair
// step, which is why the saved record can equal the loaded one.
TEST_F(ConversionOptionsTest, SavingAndLoadingRoundTripsEveryOption) {
    ConversionOptions saved = EveryOptionChanged();
    ASSERT_TRUE(SaveConversionOptions(saved, section));
    ConversionOptions loaded;
    LoadConversionOptions(loaded, section);
    EXPECT_EQ(loaded, saved);
    // 0.75 inches times 72 is 54 points; the last of the four sides is checked.
    EXPECT_EQ(loaded.WordPageMargins[3], 54.0);
    EXPECT_TRUE(loaded.bAnchorGraphicsToParMirror);
    // Guards against a comparison that would hold only because both records were still at their
    // defaults.
    EXPECT_NE(loaded, ConversionOptions{});
}

// The three values fail in different ways: 500 is above 72, -1 turns into a huge unsigned number,
// and 3.0 inches is over the limit of 1. The record itself must be corrected as well as the store,
// and the margin's default is stored as the text "0".
TEST_F(ConversionOptionsTest, SavingRepairsValuesOutsideTheirRange) {
    ConversionOptions options;
    options.iHeader = 500;
    options.OCR_mode = -1;
    options.WordPrintMarginsValue = 3.0;
    ASSERT_TRUE(SaveConversionOptions(options, section));
    EXPECT_EQ(options.iHeader, 36);
    EXPECT_EQ(Stored(u"iHeader"), 36U);
    EXPECT_EQ(Stored(u"OCR_mode"), 1U);
    std::u16string margin;
    ASSERT_TRUE(section.ReadString(u"Word Print Margins Value", margin));
    EXPECT_EQ(margin, u"0");
}

TEST_F(ConversionOptionsTest, WindowPlacement) {
    // With nothing stored, the position falls back to 0, while the size and the show command stay
    // at -1 to say that there is no saved placement.
    WindowPlacement none = LoadWindowPlacement(section);
    EXPECT_EQ(none.left, 0);
    EXPECT_EQ(none.width, -1);
    EXPECT_EQ(none.showCommand, -1);

    ASSERT_TRUE(section.WriteDWORD(u"iAppWindLeft", 100));
    // A negative top is clamped to 0 before the height is worked out, so bottom 900 gives a height
    // of 900 and not 920.
    ASSERT_TRUE(section.WriteDWORD(u"iAppWindTop", static_cast<std::uint32_t>(-20)));
    // Right 300 less left 100 would be only 200, which is raised to the minimum width of 500.
    ASSERT_TRUE(section.WriteDWORD(u"iAppWindRight", 300));
    ASSERT_TRUE(section.WriteDWORD(u"iAppWindBottom", 900));
    ASSERT_TRUE(section.WriteDWORD(u"iAppWindShowCmd", 2));
    const WindowPlacement placement = LoadWindowPlacement(section);
    EXPECT_EQ(placement.left, 100);
    EXPECT_EQ(placement.top, 0);
    EXPECT_EQ(placement.width, 500) << "at least 500 wide";
    EXPECT_EQ(placement.height, 900);
    EXPECT_EQ(placement.showCommand, 1) << "never starts minimised";
}

} // namespace

} // namespace Vantrel::QST
