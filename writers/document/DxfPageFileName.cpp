/*
 * Builds the output path of a page by splitting the target's file name at its last dot, choosing
 * the extension and joining the parts under the same folder.
 */
#include "writers/document/DxfPageFileName.h"

#include <string>

namespace Vantrel::QST {

std::filesystem::path DxfPageFileName(const std::filesystem::path& target,
                                      std::int32_t dxfKind,
                                      std::int32_t pageNumber,
                                      bool multiPage) {
    const std::string name = target.filename().string();
    const std::size_t dot = name.rfind('.');
    const bool hasExtension = dot != std::string::npos && dot > 0 && dot + 1 < name.size();
    std::string base = hasExtension ? name.substr(0, dot) : name;
    // A trailing dot is no extension; without this, "plan." would become "plan..dxf".
    if (!hasExtension && !base.empty() && base.back() == '.') {
        base.pop_back();
    }
    const bool dwg = dxfKind == 3 || dxfKind == 4;
    const std::string extension = hasExtension && !dwg ? name.substr(dot + 1) : "dxf";
    // Page 2 of "plan.dwg" with kind 3 gives "plan_2.dxf".
    if (multiPage) {
        base += '_';
        base += std::to_string(pageNumber);
    }
    return target.parent_path() / (base + "." + extension);
}

} // namespace Vantrel::QST
