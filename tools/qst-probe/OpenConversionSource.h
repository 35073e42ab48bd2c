#pragma once

#include "convert/model/IConversionSource.h"

#include <memory>
#include <string>

namespace Vantrel::Probe {

// Opens a document for conversion with the source its content calls for: an XPS or OpenXPS
// package (a ZIP archive with a FixedDocumentSequence) as XPS, a raster image (TIFF, JPEG,
// PNG, BMP, GIF) as an image document, anything else as PDF (opened with `password`, which
// only a protected PDF file reads). Throws std::runtime_error with the reason when the file
// cannot be opened.
[[nodiscard]] std::unique_ptr<QST::IConversionSource>
OpenConversionSource(const std::string& path, const std::string& password = {});

} // namespace Vantrel::Probe
