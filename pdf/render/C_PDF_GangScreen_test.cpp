/*
 * Checks the dialog against a fake host that writes each request down as a short string, so that
 * one vector comparison covers the calls, their arguments and their order. One test runs the
 * dialog's full life with and without the skinning kit; the other reads the control list of a
 * dialog that is never run.
 */
#include "pdf/render/C_PDF_GangScreen.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Vantrel::QST {
namespace {

// Records what the dialog asks of its window, in order.
class RecordingHost final : public IDialogWindowHost {
  public:
    explicit RecordingHost(bool skin) : skin(skin) {}
    void ScaleFonts(std::int32_t templateId, double dpi) override {
        // The cast drops the fraction, so 96.0 is logged as "96" and not as "96.000000".
        calls.push_back("scale " + std::to_string(templateId) + " " + std::to_string(int(dpi)));
    }
    void RestoreFonts() override { calls.push_back("restore"); }
    void SetControlSize(std::int32_t id, std::int32_t w, std::int32_t h) override {
        calls.push_back("size " + std::to_string(id) + " " + std::to_string(w) + "x" +
                        std::to_string(h));
    }
    [[nodiscard]] bool SkinKitLoaded() const override { return skin; }
    void IncludeInSkin(std::int32_t value) override {
        calls.push_back("skin " + std::to_string(value));
    }
    std::int32_t RunModal() override {
        calls.push_back("modal");
        return C_PDF_GangScreen::kCancelId;
    }

    bool skin;
    std::vector<std::string> calls;
};

TEST(CPDFGangScreenTest, InitialisesOnceRunsModallyAndGivesTheFontsBack) {
    for (const bool skin : {false, true}) {
        SCOPED_TRACE(skin ? "skinned" : "plain");
        RecordingHost host(skin);
        {
            // The inner scope ends the dialog's life before the log is compared; without it the
            // destructor's "restore" would come too late to be seen.
            C_PDF_GangScreen dialog(host);
            EXPECT_EQ(dialog.DoModal(), C_PDF_GangScreen::kCancelId);
        }
        std::vector<std::string> expected{"scale 214 96", "size 2 17x16"};
        if (skin) {
            expected.emplace_back("skin 1");
        }
        expected.emplace_back("modal");
        expected.emplace_back("restore");
        EXPECT_EQ(host.calls, expected);
    }
}

TEST(CPDFGangScreenTest, BindsItsThreeTextsThenTheCloseButton) {
    RecordingHost host(false);
    const C_PDF_GangScreen dialog(host);
    std::vector<std::int32_t> ids;
    for (const S_DialogControl& control : dialog.DoDataExchange()) {
        ids.push_back(control.id);
        // Compares two truths, so a static text without words fails as surely as a close button
        // with some.
        EXPECT_EQ(control.text.empty(), control.id == C_PDF_GangScreen::kCancelId);
    }
    EXPECT_EQ(ids, (std::vector<std::int32_t>{1326, 1327, 1328, C_PDF_GangScreen::kCancelId}));
    EXPECT_TRUE(host.calls.empty()) << "a dialog never shown touches no fonts";
}

} // namespace
} // namespace Vantrel::QST
