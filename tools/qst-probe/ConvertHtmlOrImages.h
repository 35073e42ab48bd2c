#pragma once

#include <span>
#include <string>
#include <string_view>

namespace Vantrel::Probe {

// `convert FILE OUT.html [--pages RANGE]` (the HTML writer, its pictures in OUT_files) and
// `convert FILE OUT.png|.jpg|.bmp|.gif|.tif [--pages RANGE] [--dpi N] [--multipage]` (the page
// image export: OUT's stem and its folder name the files OUT_<page>.<ext>, or one
// OUT_<last page + 1>.gif|.tif with --multipage; --dpi from 1 to 2400, 72 by default).
// `extension` is OUT's, in lower case (ConvertTargetExtension). The exit code: 0 done, 3 failed
// (one "error:" line; "warning:" lines for pages skipped); throws UsageError for bad arguments.
[[nodiscard]] int RunHtmlOrImageConvert(std::span<const std::string> args,
                                        std::string_view extension);

} // namespace Vantrel::Probe
