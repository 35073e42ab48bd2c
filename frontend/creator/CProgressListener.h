#pragma once

#include "common/IMessageBoxHost.h"
#include "creator/library/IZAROdadazo.h"
#include "frontend/creator/ICreatorUi.h"
#include "frontend/creator/TRNExports.h"

#include <memory>
#include <optional>
#include <string_view>

// Turns the creation library's numbered stages into texts for the progress window and the
// caller's own listener. Lives for one creation call, on the caller's thread.
namespace Vantrel::TRN {

// The text of stage 1 to 17; nothing for any other number.
[[nodiscard]] std::optional<std::u16string_view> ProgressStageText(std::uint32_t stage);

class CProgressListener final : public KRD::IProgressListener {
  public:
    // With `showWindow`, the progress window comes from the user interface (none when it
    // cannot show one: every later report still reaches the caller's listener).
    CProgressListener(ICreatorUi& ui,
                      Common::NativeWindow parent,
                      bool showWindow,
                      TRN::IProgressListener* callerListener);
    ~CProgressListener() override = default;
    CProgressListener(const CProgressListener&) = delete;
    CProgressListener& operator=(const CProgressListener&) = delete;

    void OnProgress(void* context, std::uint32_t stage) override;
    [[nodiscard]] bool HasWindow() const { return splash != nullptr; }

  private:
    std::unique_ptr<ISplashWindow> splash;
    TRN::IProgressListener* callerListener;
};

} // namespace Vantrel::TRN
