#pragma once

#include <string_view>

// The virtual printer's PPD: a colour PostScript level 3 printer whose jobs CUPS hands to the
// backend as PostScript (its filters turn PDF and text into PostScript first). Constant text.
namespace Vantrel::Printer {

inline constexpr std::string_view kPpdFileName = "QSTPDF.ppd";

[[nodiscard]] std::string_view QstPdfPpdText();

} // namespace Vantrel::Printer
