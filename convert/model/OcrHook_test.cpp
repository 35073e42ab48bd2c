/*
 * Checks when OcrPage reaches the installed hook and what it returns otherwise. One counting hook
 * goes through a normal, an unattended and a failing call in turn, so the order of the steps
 * matters to the count.
 */
#include "convert/model/OcrHook.h"

#include "convert/model/ConversionSwitches.h"
#include "convert/model/S_FixedPosSize_PageContent.h"
#include "convert/model/ScopedSwitch.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace Vantrel::QST {

namespace {

class CountingHook final : public IOcrHook {
  public:
    std::int32_t OcrPage(C_FixedPosSize_Document*,
                         S_FixedPosSize_PageContent&,
                         C_Minimal_4_Conversion_PageTreeNode_or_Page*) override {
        ++calls;
        if (fail) {
            throw std::runtime_error("engine failed");
        }
        // A value other than 0 shows that the hook's own result is passed on.
        return 7;
    }
    int calls = 0;
    bool fail = false;
};

// Removes the hook whatever the test does, so no other test sees it.
struct InstalledHook {
    explicit InstalledHook(IOcrHook& hook) { SetOcrHook(&hook); }
    ~InstalledHook() { SetOcrHook(nullptr); }
};

TEST(OcrHookTest, RunsOnlyWithAHookAndNeverInAnUnattendedConversion) {
    S_FixedPosSize_PageContent content(1, 1, 1, 1, 1, nullptr, 0, nullptr);
    EXPECT_EQ(OcrPage(nullptr, content, nullptr), 0) << "no OCR source installed";

    CountingHook hook;
    // Declared after the hook, so it is destroyed first and the global pointer is cleared while
    // the hook still exists.
    const InstalledHook installed(hook);
    EXPECT_EQ(OcrPage(nullptr, content, nullptr), 7);
    {
        const ScopedSwitch unattended(g_bUnattendedConversion, std::uint8_t{1});
        EXPECT_EQ(OcrPage(nullptr, content, nullptr), 0);
    }
    // Just the normal call counts: the first came before installation, and the unattended one
    // stopped before the hook.
    EXPECT_EQ(hook.calls, 1);
    hook.fail = true;
    EXPECT_EQ(OcrPage(nullptr, content, nullptr), 0)
        << "a failing engine leaves the page as it was";
}

} // namespace

} // namespace Vantrel::QST
