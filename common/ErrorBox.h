#pragma once

#include "common/CError.h"
#include "common/IMessageBoxHost.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The error box: one error record turned into one modal message. Thread rule: one thread
// (it shows through the process-wide message listener).
namespace Vantrel::Common {

inline constexpr std::u16string_view kErrorBoxCaption = u"Quillstone - Error";

// The context the main program gives when the creation-options key can be neither opened nor
// created (with the record {kCannotCreateJobKey, 0, the key's last error}).
inline constexpr std::u16string_view kOptionsKeyErrorContext =
    u"C_QST_Frame::OnBnClickedOptions: cannot open/create Tarn Options registy key";

// The box's text: the context and ":\n" when given; the code's text and "\n" unless the code
// is 0, or 1 with a context (the context then explains the failure); "EEC: 0x%08x\n" when EEC
// is set; "SEC: 0x%08x: " and the system's text for SEC when SEC is set.
[[nodiscard]] std::u16string ComposeErrorBoxText(std::optional<std::u16string_view> context,
                                                 const TRN::CError& error);

// Our wording for the system error codes the platform layers report (Win32 numbering: 2 not
// found, 5 access denied, 6 invalid handle, 13 invalid data, 87 invalid parameter, 234 more
// data, 259 no more items ...); other numbers get the C library's text where it has one;
// none otherwise.
[[nodiscard]] std::optional<std::u16string> GetSystemErrorText(std::uint32_t code);

// Shows the composed text with the caption "Quillstone - Error", the error icon and an OK
// button, owned by the given window, through the installed listener (ShowMessage with severity
// 0 when the listener cannot show a box of its own). Without a listener nothing is shown.
// Never throws.
void ShowErrorBox(NativeWindow owner,
                  std::optional<std::u16string_view> context,
                  const TRN::CError& error) noexcept;
void ShowErrorBox(NativeWindow owner,
                  std::optional<std::u16string_view> context,
                  const KRD::CError& error) noexcept;

} // namespace Vantrel::Common
