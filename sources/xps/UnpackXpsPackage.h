#pragma once

#include "sources/xps/S_XPS_Limits.h"

#include <filesystem>

namespace Vantrel::QST {

// Unpacks the ZIP package `file` into the empty folder `target`: at most limits.maxEntries
// entries and limits.maxTotalBytes bytes (counted on what inflates, not on what the entries
// declare), names confined to the folder (no "..", absolute, device or backslash names), link
// entries refused, files created exclusively and never through a link. Throws C_XPS_Exception
// with the reason when the file is not such a package or an entry is refused; what was
// unpacked stays in the folder for its owner to remove.
void UnpackXpsPackage(const std::filesystem::path& file,
                      const std::filesystem::path& target,
                      const S_XPS_Limits& limits);

} // namespace Vantrel::QST
