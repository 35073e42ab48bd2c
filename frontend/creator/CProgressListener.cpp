/*
 * Passes each numbered stage on to two optional receivers, the progress window and the caller's
 * listener. Both get the same text for a known stage, but an unknown one clears the window and
 * reaches the caller as null.
 */
#include "frontend/creator/CProgressListener.h"

#include <array>
#include <string>

namespace Vantrel::TRN {

std::optional<std::u16string_view> ProgressStageText(std::uint32_t stage) {
    static constexpr std::array<std::u16string_view, 17> kTexts = {
        u"Checking parameters...",    u"Checking printer...",
        u"Creating job...",           u"Printing...",
        u"Waiting for printer...",    u"Checking printing results...",
        u"PS file created",           u"Creating PDF file...",
        u"Stitching PDF file...",     u"Splitting PDF file...",
        u"Adding watermarks...",      u"Adding document information...",
        u"Applying view settings...", u"Encrypting PDF file...",
        u"PDF file created",          u"Adding image to PDF...",
        u"Drawing image...",
    };
    // Stage 0 must be refused here, because the unsigned stage - 1 below would wrap to a huge
    // index.
    if (stage < 1 || stage > kTexts.size()) {
        return std::nullopt;
    }
    return kTexts[stage - 1];
}

CProgressListener::CProgressListener(ICreatorUi& ui,
                                     Common::NativeWindow parent,
                                     bool showWindow,
                                     TRN::IProgressListener* callerListener)
    : splash(showWindow ? ui.ShowSplash(parent) : nullptr), callerListener(callerListener) {}

void CProgressListener::OnProgress(void*, std::uint32_t stage) {
    const auto text = ProgressStageText(stage);
    if (splash) {
        splash->SetText(text.value_or(u""));
    }
    if (callerListener != nullptr) {
        // A string_view does not promise a terminating zero, so the caller gets a pointer into
        // this copy, which is valid only during the call.
        const std::u16string copy(text.value_or(u""));
        (void)callerListener->OnProgress(text ? copy.c_str() : nullptr);
    }
}

} // namespace Vantrel::TRN
