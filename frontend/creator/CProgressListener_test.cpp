/*
 * Drives the progress listener with a fake user interface and a fake caller, both of which record
 * what they receive. One run has a window and reports a known and an unknown stage; a second has
 * none and shows that the caller is still served. The records live in the fakes, so they can be
 * read after the listener is gone.
 */
#include "frontend/creator/CProgressListener.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace Vantrel::TRN {
namespace {

class RecordingSplash final : public ISplashWindow {
  public:
    explicit RecordingSplash(std::vector<std::u16string>& shown) : shown(shown) {}
    void SetText(std::u16string_view text) override { shown.emplace_back(text); }

  private:
    // Refers to the vector in SplashUi, because the listener owns this window and destroys it
    // before the test reads the texts.
    std::vector<std::u16string>& shown;
};

class SplashUi final : public ICreatorUi {
  public:
    CError
    ShowSaveAsDialog(Common::NativeWindow, std::u16string&, KRD::IOptions&, COptions&) override {
        return {};
    }
    ReplaceChoice ConfirmReplace(Common::NativeWindow, std::u16string_view) override {
        return ReplaceChoice::Cancel;
    }
    CError ShowWizard(KRD::IOptions&, Common::NativeWindow) override { return {}; }
    std::unique_ptr<ISplashWindow> ShowSplash(Common::NativeWindow) override {
        ++splashes;
        return std::make_unique<RecordingSplash>(shown);
    }
    int splashes = 0;
    std::vector<std::u16string> shown;
};

class CallerListener final : public IProgressListener {
  public:
    int OnProgress(const char16_t* text) override {
        // Keeps null apart from an empty text, and copies the characters because the pointer does
        // not outlive the call.
        heard.push_back(text != nullptr ? std::optional<std::u16string>(text) : std::nullopt);
        // An arbitrary result: the listener ignores it, and later stages still arrive.
        return 7;
    }
    std::vector<std::optional<std::u16string>> heard;
};

TEST(CProgressListenerTest, StagesBecomeTextsForTheWindowAndTheCaller) {
    EXPECT_EQ(ProgressStageText(1), u"Checking parameters...");
    EXPECT_EQ(ProgressStageText(12), u"Adding document information...");
    EXPECT_EQ(ProgressStageText(17), u"Drawing image...");
    EXPECT_FALSE(ProgressStageText(0).has_value());
    EXPECT_FALSE(ProgressStageText(18).has_value());

    SplashUi ui;
    CallerListener caller;
    {
        CProgressListener progress(ui, nullptr, true, &caller);
        EXPECT_TRUE(progress.HasWindow());
        progress.OnProgress(nullptr, 8);
        progress.OnProgress(nullptr, 18);
    }
    EXPECT_EQ(ui.shown, (std::vector<std::u16string>{u"Creating PDF file...", u""}));
    EXPECT_EQ(caller.heard,
              (std::vector<std::optional<std::u16string>>{u"Creating PDF file...", std::nullopt}));
    // Without the window the caller still hears every stage.
    CProgressListener quiet(ui, nullptr, false, &caller);
    EXPECT_FALSE(quiet.HasWindow());
    quiet.OnProgress(nullptr, 15);
    // Still 1 from the first listener: without a window ShowSplash is not even called.
    EXPECT_EQ(ui.splashes, 1);
    EXPECT_EQ(caller.heard.back(), u"PDF file created");
}

} // namespace
} // namespace Vantrel::TRN
