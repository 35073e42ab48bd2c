#pragma once

#include "writers/sheet/ImageExportSettings.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Vantrel::QST {

class IConversionSource;
class IProgressSink;

// The answer to "File exists: ... Do you want to replace it?" (message 50).
enum class ReplaceAnswer { Yes, No, Cancel };

// What one page image export is to do. A plain value.
struct S_ImageExportRequest {
    S_ImageExportSettings settings;
    // The source's title (its file name without folder and extension): files are
    // "<title>_<page>.<ext>" and the gallery "<title>.htm".
    std::string title;
    // Pages to export, ascending, from 1; empty exports every page.
    std::vector<std::int32_t> pages;
    IProgressSink* progress = nullptr; // borrowed; null shows nothing
    // Asked before an existing file is replaced; while null nobody can be asked and the
    // export stops at the first existing file.
    std::function<ReplaceAnswer(const std::filesystem::path&)> askReplace;
};

struct S_ImageExportResult {
    std::vector<std::filesystem::path> written; // every file written, in order
    std::vector<std::string> warnings;          // pages skipped, with why
    std::string message;                        // why the export stopped, empty when it ran
    bool stopped = false;                       // a question or a failed write stopped it
};

// Renders each page at the settings' scale (RenderPage) and writes it through the image layer
// as a BMP, JPEG, PNG, GIF or TIFF file "<folder>/<title>_<page>.<ext>", or all pages as one
// animated GIF or multi-page TIFF "<title>_<last page + 1>.<ext>"; black and white writes
// 1-bit files (grey for JPEG). A page whose bitmap cannot be made (a side past 20,000 pixels,
// the bitmap's bounds, a failed drawing) is skipped with its message, never saved as garbage.
// With the gallery on, "<title>.htm" lists the pages written beside a frame that shows them
// (escaped, UTF-8). Existing files are replaced only on a Yes. The reader's exceptions pass
// through. One thread.
[[nodiscard]] S_ImageExportResult ExportPagesAsImages(IConversionSource& source,
                                                      const S_ImageExportRequest& request);

// "<folder>/<title>_<page>.<ext>" and the same name without the folder.
[[nodiscard]] std::filesystem::path MakePageImagePath(const std::filesystem::path& folder,
                                                      std::string_view title,
                                                      std::int32_t pageNumber,
                                                      std::string_view extension);
[[nodiscard]] std::string
MakePageImageName(std::string_view title, std::int32_t pageNumber, std::string_view extension);

} // namespace Vantrel::QST
