/*
 * Cuts the title out of a path by character search alone, without asking the file system.
 */
#include "writers/document/ExtractFileTitle.h"

namespace Vantrel::QST {

std::string ExtractFileTitle(const std::filesystem::path& path) {
    const std::string& text = path.native();
    const std::size_t slash = text.rfind('/');
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = text.rfind('.');
    // A dot before the start belongs to a folder, so the title runs to the end.
    const std::size_t end = dot == std::string::npos || dot < start ? text.size() : dot;
    return text.substr(start, end - start);
}

} // namespace Vantrel::QST
