#pragma once

#include "common/CError.h"
#include "common/CWinRegKey.h"
#include "common/IMessageBoxHost.h"

// The exports of the options dialog library: the "Creation Options" dialog over two registry
// keys (the options and the settings are loaded from them and saved back by OK and Apply) or
// over the caller's own objects (edited in place; Cancel restores them), and the security
// wizard. The page mask chooses the pages: bit 0 General, bit 1 Security, bits 2 to 8 the
// other pages of the options (Page, Compression, Fonts, Colors, View, Watermark, Word/Excel),
// bit 16 Output; other bits are ignored.
// Results: code 0 for OK (or a finished wizard), 5 for Cancel, 1 for a wizard ended otherwise.
// Modal, on the caller's thread; a QApplication must exist.
namespace Vantrel::KRD {
class IOptions;
}

namespace Vantrel::TRN {

class COptions;

inline constexpr unsigned kOptionsPagesMask = 0x1FF;
inline constexpr unsigned kOutputPageBit = 1u << 16;

[[nodiscard]] CError ShowOptionsDialog(Common::CWinRegKey optionsKey,
                                       Common::CWinRegKey settingsKey,
                                       unsigned mask,
                                       Common::NativeWindow parent);
[[nodiscard]] CError ShowOptionsDialog(KRD::IOptions* options,
                                       COptions* settings,
                                       unsigned mask,
                                       Common::NativeWindow parent);
[[nodiscard]] CError ShowWizardDialog(KRD::IOptions* options, Common::NativeWindow parent);

} // namespace Vantrel::TRN
