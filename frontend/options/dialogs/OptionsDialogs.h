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
// The viewer's creation options command: every page but Security, Page and Output.
inline constexpr unsigned kViewerCommandPages = 0xFFFEFFF9;

[[nodiscard]] CError ShowOptionsDialog(Common::CWinRegKey optionsKey,
                                       Common::CWinRegKey settingsKey,
                                       unsigned mask,
                                       Common::NativeWindow parent);
[[nodiscard]] CError ShowOptionsDialog(KRD::IOptions* options,
                                       COptions* settings,
                                       unsigned mask,
                                       Common::NativeWindow parent);
[[nodiscard]] CError ShowWizardDialog(KRD::IOptions* options, Common::NativeWindow parent);
// What the viewer's "Creation Options" command runs: the key form over the user's options key
// (opened, or created when it is missing), that one key holding both the options and the
// front end's settings, with the viewer's pages. When the key can be neither opened nor
// created: the error box over the parent and code 5000 with the registry's result as SEC.
[[nodiscard]] CError ShowCreationOptions(Common::NativeWindow parent);

} // namespace Vantrel::TRN
