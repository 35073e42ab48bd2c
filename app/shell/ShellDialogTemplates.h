#pragma once

#include "platform/ui/DialogTemplate.h"

#include <cstdint>

// The viewer's dialog templates, as data (ids, captions, sizes and controls in dialog units).
namespace Vantrel::QST {

// The program's message box: icon 1345, text 1245, buttons 1925 (left), 1071 (middle) and
// 1926 (right).
inline constexpr std::uint16_t kMessageBoxIcon = 1345;
inline constexpr std::uint16_t kMessageBoxText = 1245;
inline constexpr std::uint16_t kMessageBoxLeft = 1925;
inline constexpr std::uint16_t kMessageBoxMiddle = 1071;
inline constexpr std::uint16_t kMessageBoxRight = 1926;
[[nodiscard]] const Ui::DialogTemplate& MessageBoxTemplate();

// The password dialog: edit 1034 and OK 1, with the texts 1055 and 1056.
inline constexpr std::uint16_t kPasswordEdit = 1034;
inline constexpr std::uint16_t kPasswordOk = 1;
[[nodiscard]] const Ui::DialogTemplate& PasswordTemplate();

// The progress dialog: the bar 1003 across the whole dialog.
inline constexpr std::uint16_t kProgressBar = 1003;
[[nodiscard]] const Ui::DialogTemplate& ProgressTemplate();

} // namespace Vantrel::QST
