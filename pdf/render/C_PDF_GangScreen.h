#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace Vantrel::QST {

// What a window toolkit gives a modal dialog: its fonts scaled for a resolution and given back,
// a control's size, the skinning kit, and the modal loop. The viewer's toolkit implements it;
// the engine only drives it.
class IDialogWindowHost {
  public:
    virtual ~IDialogWindowHost() = default;
    // Gives the dialog of the template and its controls a font scaled for `dpi`.
    virtual void ScaleFonts(std::int32_t templateId, double dpi) = 0;
    // Puts back the fonts ScaleFonts replaced.
    virtual void RestoreFonts() = 0;
    // Gives the control its size in pixels, at its place in the template.
    virtual void
    SetControlSize(std::int32_t controlId, std::int32_t width, std::int32_t height) = 0;
    [[nodiscard]] virtual bool SkinKitLoaded() const = 0;
    // Hands the dialog's window to the skinning kit with the value.
    virtual void IncludeInSkin(std::int32_t value) = 0;
    // Shows the dialog until the close button or Escape ends it; gives the control id that did.
    virtual std::int32_t RunModal() = 0;
};

// One control of the dialog as the template binds it: its id and, for the static texts, the
// text the template gives it.
struct S_DialogControl {
    std::int32_t id = 0;
    std::u16string_view text;
};

// The hidden information dialog that the page view shows when the user types its key sequence
// on a page: three static texts from its template and a close button that is always 17 x 16
// pixels. Nothing else opens it. The window is the host's; the dialog borrows it for its life
// and gives the fonts back when it goes. One thread.
class C_PDF_GangScreen {
  public:
    static constexpr std::int32_t kTemplateId = 214;
    static constexpr std::int32_t kCancelId = 2;
    static constexpr double kFontDpi = 96.0;
    static constexpr std::int32_t kCloseWidth = 17;
    static constexpr std::int32_t kCloseHeight = 16;

    explicit C_PDF_GangScreen(IDialogWindowHost& host) : host(host) {}
    ~C_PDF_GangScreen();
    C_PDF_GangScreen(const C_PDF_GangScreen&) = delete;
    C_PDF_GangScreen& operator=(const C_PDF_GangScreen&) = delete;

    // The controls in the order they are bound: the three texts (ids 1326, 1327, 1328), then
    // the close button.
    [[nodiscard]] std::span<const S_DialogControl> DoDataExchange() const;
    // Scales the fonts, sizes the close button and, with the skinning kit loaded, hands the
    // window to it once. True: the default focus is kept.
    bool OnInitDialog();
    // Initialises the dialog and runs it modally; gives the id that ended it (kCancelId).
    std::int32_t DoModal();

  private:
    IDialogWindowHost& host;
    bool fontsScaled = false;
};

} // namespace Vantrel::QST
