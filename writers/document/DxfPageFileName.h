#pragma once

#include <cstdint>
#include <filesystem>

namespace Vantrel::QST {

// The file a page of a DXF run goes to. A document of more than one page (whatever the pages
// chosen) writes "<base>_<page>.<extension>", a one-page document the target itself. The
// extension is the target's; a target without one, and every target of the DWG kinds (3 and
// 4), take "dxf", since the file holds DXF. A dot that starts the file name does not begin an
// extension. The name is never shortened: one too long for the file system fails when written.
[[nodiscard]] std::filesystem::path DxfPageFileName(const std::filesystem::path& target,
                                                    std::int32_t dxfKind,
                                                    std::int32_t pageNumber,
                                                    bool multiPage);

} // namespace Vantrel::QST
