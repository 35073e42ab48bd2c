#pragma once

#include <filesystem>
#include <string>

namespace Vantrel::QST {

// The file name of a path without its folder and its extension: the characters after the
// last "/" and before the last "." after it ("/a/report.final.pdf" gives "report.final",
// "/a.b/readme" gives "readme", ".profile" gives an empty title). For naming outputs after
// their source (the page-image export, the batch converter). Pure.
[[nodiscard]] std::string ExtractFileTitle(const std::filesystem::path& path);

} // namespace Vantrel::QST
