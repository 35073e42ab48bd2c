/*
 * Checks COptions against a registry kept in a temporary directory, which the fixture announces
 * through QST_REGISTRY_DIR. The tests cover loading with no stored values, a full round trip
 * through CopyFrom, Save and Load, and a load that stops at a bad number. Each test gets its own
 * fixture object and so its own directory member.
 */
#include "frontend/options/COptions.h"

#include "tests/fixtures/TempDir.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace Vantrel::TRN {
namespace {

using Common::CWinRegKey;
using namespace Platform;

class COptionsTest : public ::testing::Test {
  protected:
    // Has to run before the first registry call of a test; the directory member is already built
    // when SetUp runs.
    void SetUp() override { setenv("QST_REGISTRY_DIR", dir.Path().c_str(), 1); }
    void TearDown() override { unsetenv("QST_REGISTRY_DIR"); }
    CWinRegKey Key() {
        CWinRegKey key;
        // EXPECT rather than ASSERT, since an ASSERT macro returns without a value and does not
        // compile in a function that returns one.
        EXPECT_TRUE(key.Create(HKEY_CURRENT_USER, std::u16string(kOptionsKeyPath),
                               REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS));
        return key;
    }
    Testing::TempDir dir;
};

TEST_F(COptionsTest, DefaultsAndAnEmptyKey) {
    COptions options;
    // Load comes before Key(), which creates the key and would hide the missing-key case.
    EXPECT_EQ(options.Load().code, 0) << "a missing key is no error";
    CWinRegKey key = Key();
    EXPECT_EQ(options.LoadFromKey(key).code, 0);
    EXPECT_TRUE(options.GetShowPDFCreationInfo());
    EXPECT_FALSE(options.GetOpenResultInViewer());
    EXPECT_FALSE(options.GetAlwaysSecurePDF());
    EXPECT_TRUE(options.GetPromptPDFDestination());
    EXPECT_EQ(options.GetDefaultFileName(), 0);
    EXPECT_EQ(options.GetReplaceExistingAction(), 1);
    EXPECT_EQ(options.GetUnits(), 0);
}

TEST_F(COptionsTest, SavedCopyLoadsTheSameNineValues) {
    COptions options;
    options.SetShowPDFCreationInfo(false);
    options.SetOpenResultInViewer(true);
    options.SetAlwaysSecurePDF(true);
    options.SetPromptPDFDestination(false);
    options.SetDefaultFileName(7); // saved as 0
    options.SetLastFilePath(u"/home/u/last \u00e9.pdf");
    options.SetOutputDirectory(u"/home/u/out");
    options.SetReplaceExistingAction(2);
    options.SetUnits(1);
    // Saving the copy rather than the original makes the check cover CopyFrom as well.
    COptions copy;
    ASSERT_EQ(copy.CopyFrom(options).code, 0);
    ASSERT_EQ(copy.Save().code, 0);
    COptions read;
    ASSERT_EQ(read.Load().code, 0);
    EXPECT_FALSE(read.GetShowPDFCreationInfo());
    EXPECT_TRUE(read.GetOpenResultInViewer());
    EXPECT_TRUE(read.GetAlwaysSecurePDF());
    EXPECT_FALSE(read.GetPromptPDFDestination());
    EXPECT_EQ(read.GetDefaultFileName(), 0);
    EXPECT_EQ(read.GetLastFilePath(), u"/home/u/last \u00e9.pdf");
    EXPECT_EQ(read.GetOutputDirectory(), u"/home/u/out");
    EXPECT_EQ(read.GetReplaceExistingAction(), 2);
    EXPECT_EQ(read.GetUnits(), 1);
}

TEST_F(COptionsTest, OutOfRangeStopsTheLoad) {
    CWinRegKey key = Key();
    ASSERT_TRUE(key.WriteDWORD(u"ReplaceExistingAction", 3));
    // Units holds 2, a valid number, so finding 0 afterwards shows that the load stopped at
    // ReplaceExistingAction, where 3 exceeds the maximum of 2.
    ASSERT_TRUE(key.WriteDWORD(u"Units", 2));
    ASSERT_TRUE(key.WriteString(u"DefaultFileName", u"1"));
    COptions options;
    EXPECT_EQ(options.LoadFromKey(key).code, kInternalInconsistency);
    EXPECT_EQ(options.GetUnits(), 0) << "not read after the bad value";
    EXPECT_EQ(options.GetDefaultFileName(), 0) << "REG_SZ is ignored";
}

} // namespace
} // namespace Vantrel::TRN
