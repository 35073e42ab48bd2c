#pragma once

#include <optional>
#include <span>
#include <string>

namespace Vantrel::Probe {

// `convert FILE OUT.html [--pages RANGE]` (the HTML writer, its pictures in OUT_files) and
// `convert FILE OUT.png|.jpg|.bmp|.gif|.tif [--pages RANGE] [--dpi N] [--multipage]` (the page
// image export: OUT's stem and its folder name the files OUT_<page>.<ext>, or one
// OUT_<last page + 1>.gif|.tif with --multipage; --dpi from 1 to 2400, 72 by default).
// nullopt when OUT is none of these kinds (the caller's own verb goes on); else the exit code:
// 0 done, 2 bad usage, 3 failed (one "error:" line; "warning:" lines for pages skipped).
[[nodiscard]] std::optional<int> RunHtmlOrImageConvert(std::span<const std::string> args);

} // namespace Vantrel::Probe
