#pragma once

#include "app/shell/C_QST_CommandLineInfo.h"

#include <filesystem>
#include <iosfwd>

namespace Vantrel::Platform::Office {
struct S_OfficeSettings;
}

namespace Vantrel::QST {

// The user's documents folder: XDG_DOCUMENTS_DIR when it is set to an absolute path, else
// ~/Documents (HOME); empty when neither can be found.
[[nodiscard]] std::filesystem::path UserDocumentsFolder();

// The command line's direct conversion, without windows: the PDF (or XPS) is opened and
// checked, converted by the batch converter's Word ("word-standard": a ".doc", or its RTF when
// LibreOffice cannot be started) or Excel (".xls") kind into the user's documents folder
// (made when missing) under a name that is not taken (" (2)"; nothing is ever replaced), and
// the output's path printed on `out`; it is shown with the desktop only when a display is
// present and the settings allow it. The input is removed only when `deleteInput` is set, the
// writer reported success and the output exists. Every failure prints "quillstone: reason"
// on `err` and gives 1; success gives 0.
[[nodiscard]] int RunDirectConversion(const C_QST_CommandLineInfo& line,
                                      const Platform::Office::S_OfficeSettings& office,
                                      std::ostream& out,
                                      std::ostream& err);

} // namespace Vantrel::QST
