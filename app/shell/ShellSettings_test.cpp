/*
 * Checks that the viewer's settings and window placement come out usable whatever the registry
 * holds. The tests put raw values into a private registry through ShellTestProfile, run the
 * loading code and compare the result with what is left in the registry, since a repair has to
 * reach both. The last test goes through C_QST_Application, whose start-up fills the process-wide
 * g_conversionOptions, so that global is reset before each run.
 */
#include "app/shell/ShellSettings.h"

#include "app/shell/C_QST_Application.h"
#include "app/shell/testing/ShellTestProfile.h"
#include "convert/model/ConversionOptions.h"
#include "platform/ui/testing/QtTestApplication.h"

#include <gtest/gtest.h>

namespace Vantrel::QST {
namespace {

using Testing::ShellTestProfile;

// The stored values lie on and just past the limits 0 and 10000: 10000 is kept, while 10001 and -1
// both become the default 1500.
TEST(ShellSettingsTest, SplashTimeIsTakenInItsRangeAndRepairedOutsideIt) {
    struct Case {
        const char* name;
        std::optional<std::int32_t> stored;
        std::int32_t expected;
        bool writtenBack;
    };
    const Case kCases[] = {{"Missing", std::nullopt, 1500, true},
                           {"Zero", 0, 0, false},
                           {"Largest", 10000, 10000, false},
                           {"TooLong", 10001, 1500, true},
                           {"Negative", -1, 1500, true}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ShellTestProfile profile;
        if (c.stored) {
            profile.Write(u"iSplashTimeMs", *c.stored);
        }
        Common::CWinRegKey section = profile.Section();
        EXPECT_EQ(LoadShellSettings(section).splashTimeMs, c.expected);
        // A value in range must stay as it was stored: 0 remains 0 and is not mistaken for a
        // missing one.
        EXPECT_EQ(profile.Read(u"iSplashTimeMs"), c.writtenBack ? 1500 : c.stored);
    }
}

// Each coordinate is limited on its own: a left of 2000000000 is cut to 32767 while the top of 5
// beside it is kept, and 10 x 10 grows to 500 x 300. Show command 3 gives an empty rectangle
// although a usable size is stored.
TEST(ShellSettingsTest, PlacementIsKeptWithinTheFrameLimits) {
    struct Case {
        const char* name;
        WindowPlacement placement;
        QRect expected;
    };
    const Case kCases[] = {
        {"Normal", {10, 20, 800, 600, 1}, QRect(10, 20, 800, 600)},
        {"NoneStored", {0, 0, -1, -1, -1}, QRect()},
        {"Maximised", {10, 20, 800, 600, 3}, QRect()},
        {"Hostile", {2000000000, 5, 2147483647, 2147483647, 1}, QRect(32767, 5, 32767, 32767)},
        {"Tiny", {0, 0, 10, 10, 1}, QRect(0, 0, 500, 300)},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlacementGeometry(c.placement), c.expected);
    }
}

TEST(ShellSettingsTest, SavedPlacementLoadsBack) {
    ShellTestProfile profile;
    Common::CWinRegKey section = profile.Section();
    // Saves show command 2 (minimised), which has to come back as 1 with the rectangle unchanged.
    SaveWindowPlacement(section, QRect(40, 30, 900, 700), 2);
    const WindowPlacement placement = LoadWindowPlacement(section);
    EXPECT_EQ(placement.left, 40);
    EXPECT_EQ(placement.top, 30);
    EXPECT_EQ(placement.width, 900);
    EXPECT_EQ(placement.height, 700);
    EXPECT_EQ(placement.showCommand, 1) << "the program never starts minimised";
}

// The whole settings table as start-up reads it, through the application object.
TEST(ShellSettingsTest, StartUpWritesAFreshProfileAndRepairsAPartlyInvalidOne) {
    Testing::EnsureQtApplication();
    {
        // The profile must exist before start-up reads the registry. It ends with this block, so
        // the second block begins with an empty registry again.
        ShellTestProfile profile;
        profile.NoSplash();
        g_conversionOptions = ConversionOptions{};
        C_QST_Application application;
        ASSERT_TRUE(application.InitInstance());
        EXPECT_EQ(profile.Read(u"bSmartVectGr"), 1);
        EXPECT_EQ(profile.Read(u"iHeader"), 36);
        EXPECT_EQ(profile.Read(u"OCR_mode"), 1);
        EXPECT_EQ(profile.Read(u"Show Quick Start Tip"), 1);
        EXPECT_EQ(profile.Read(u"DoNotShowWordConversionMethodDialog"), 0);
        // Unlike the settings above, this one stays missing in a fresh profile instead of getting
        // a default.
        EXPECT_EQ(profile.Read(u"DefaultWordConversionMethod"), std::nullopt);
        application.ExitInstance();
    }
    {
        ShellTestProfile profile;
        profile.NoSplash();
        profile.Write(u"iHeader", -5);
        profile.Write(u"iFooter", 72);
        profile.Write(u"OCR_mode", 7);
        profile.Write(u"bDefaultMargins", 1);
        profile.Write(u"bKeepHyphens", 9);
        g_conversionOptions = ConversionOptions{};
        C_QST_Application application;
        ASSERT_TRUE(application.InitInstance());
        // The stored -5 is replaced by 36 in memory and in the registry, while the 72 of iFooter
        // is accepted as it is.
        EXPECT_EQ(g_conversionOptions.iHeader, 36);
        EXPECT_EQ(profile.Read(u"iHeader"), 36);
        EXPECT_EQ(g_conversionOptions.iFooter, 72);
        EXPECT_EQ(g_conversionOptions.OCR_mode, 1);
        EXPECT_EQ(profile.Read(u"OCR_mode"), 1);
        EXPECT_TRUE(g_conversionOptions.bDefaultMargins);
        // A stored 9 is not read as true merely because it is not zero; it falls back to 0 and is
        // repaired.
        EXPECT_FALSE(g_conversionOptions.bKeepHyphens);
        EXPECT_EQ(profile.Read(u"bKeepHyphens"), 0);
        application.ExitInstance();
    }
}

} // namespace
} // namespace Vantrel::QST
