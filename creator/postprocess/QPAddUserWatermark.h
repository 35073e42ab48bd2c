#pragma once

#include "creator/postprocess/PostProcessStep.h"
#include "creator/postprocess/WatermarkOptions.h"

#include <filesystem>

// The user's watermarks drawn on the connection's selected document, in list order, each on
// the pages its page-range text selects, in front of the page content or beneath it, and the
// document saved to `path` after each watermark. Text watermarks use the standard fonts and
// refuse a text with characters the font cannot draw (the characters are named in the log);
// image watermarks go through QPAddImageFromFile; a PDF watermark is one page of another PDF,
// drawn as a captured page. The first failure ends the list with its record (the watermarks
// before it are saved). Never throws.
namespace Vantrel::KRD {

[[nodiscard]] CError QPAddUserWatermark(CQuickPDF& connection,
                                        const std::filesystem::path& path,
                                        const S_WatermarkList& list,
                                        const PostProcessContext& context);

} // namespace Vantrel::KRD
