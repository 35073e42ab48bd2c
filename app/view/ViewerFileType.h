#pragma once

#include <filesystem>
#include <optional>

namespace Vantrel::QST {

enum class ViewerFileType { Pdf, Xps, Image };

// What the viewer opens a file as: by its content first (a PDF header in the first kilobyte,
// the XPS package and image signatures), else by its last extension, any case (".pdf",
// ".xps", ".oxps", ".tif", ".tiff", ".jpg", ".jpeg", ".png", ".bmp"); nullopt for anything
// else. Never by a part of the folder's or file's name: "scan.tif.pdf" is a PDF by its name,
// "report.pdf.txt" nothing.
[[nodiscard]] std::optional<ViewerFileType> ViewerFileTypeOf(const std::filesystem::path& file);

} // namespace Vantrel::QST
