#pragma once

#include "creator/postprocess/PostProcessStep.h"

#include <filesystem>
#include <vector>

// The page steps of the post-processing: every page scaled onto a page of the chosen size,
// two pages stitched side by side onto one sheet, every page split into a file of its own.
// Each works on the document selected in the connection, in millimetres, and returns the
// step's record (never throws).
namespace Vantrel::KRD {

// The option values the page steps read (lengths in millimetres).
struct PageGeometryOptions {
    double pageWidth = 210;
    double pageHeight = 297;
    int orientation = 1; // 1 portrait, 0 landscape (width and height exchanged)
    int scaling = 100;   // percent
};

// The target page size: PageWidth x PageHeight, exchanged for landscape.
void GetOptionsPageSize(const PageGeometryOptions& options, double& width, double& height);

[[nodiscard]] CError QPResizePages(CQuickPDF& connection,
                                   const std::filesystem::path& path,
                                   const PageGeometryOptions& options,
                                   const PostProcessContext& context);
[[nodiscard]] CError QPStitchPages(CQuickPDF& connection,
                                   const std::filesystem::path& path,
                                   const PageGeometryOptions& options,
                                   const PostProcessContext& context);
// Writes page i to "<folder>/<base>_page<i><extension>" of the target, never over an existing
// file, and lists the files in page order. After a failure every file it wrote is deleted and
// the list is empty.
[[nodiscard]] CError QPSplitPages(CQuickPDF& connection,
                                  const std::filesystem::path& targetPath,
                                  std::vector<std::filesystem::path>& files,
                                  const PostProcessContext& context);

// The name of page `page`'s file for the target.
[[nodiscard]] std::filesystem::path SplitPageFileName(const std::filesystem::path& target,
                                                      int page);

} // namespace Vantrel::KRD
