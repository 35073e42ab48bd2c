#pragma once

#include "convert/model/S_FixedPosSize_SelectionRegion.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace Vantrel::QST {

class C_FixedPosSize_SelectionManager;

// The regions a page template file describes, in file order.
using PageTemplate = std::vector<S_FixedPosSize_SelectionRegion>;

// A template with more regions than this is refused: a user lays a few regions on a page.
inline constexpr std::size_t kMaxPageTemplateRegions = 1000;

// Reads a page template: root `pageTemplates`, one `pageTemplate` element per region with the
// elements pageNumber, selectionMode (0, 1 or 3), leftLimit, rightLimit, lowerLimit, upperLimit
// and coordinateConversionFactor; fields not given keep a fresh region's values, other elements
// are ignored (one log line per file). A file that cannot be read, is not a page template, holds
// a value that is not a finite number in range, or more than kMaxPageTemplateRegions regions is
// refused as a whole: nullopt, logged, and message 55 reported (ReportOrLogMessage).
[[nodiscard]] std::optional<PageTemplate> ReadPageTemplateFile(const std::filesystem::path& file);

// Appends the template's regions to the manager, each on `pageNumber`, or on the page the file
// names when `pageNumber` is 0 (a region naming no page of the document is then left out).
// False when the manager's region limit stopped it.
bool AppendPageTemplate(C_FixedPosSize_SelectionManager& manager,
                        const PageTemplate& pageTemplate,
                        std::int32_t pageNumber);

// Reads the file and appends its regions (the two above).
void LoadPageTemplates(C_FixedPosSize_SelectionManager& manager,
                       const std::filesystem::path& file,
                       std::int32_t pageNumber);

} // namespace Vantrel::QST
