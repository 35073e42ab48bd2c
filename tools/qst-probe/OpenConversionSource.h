#pragma once

#include "convert/model/IConversionSource.h"

#include <memory>
#include <string>

namespace Vantrel::Probe {

// Opens a document for conversion with the source its content calls for (a raster image:
// TIFF, JPEG, PNG, BMP, GIF; else PDF). Throws
// std::runtime_error with the reason when the file cannot be opened.
[[nodiscard]] std::unique_ptr<QST::IConversionSource> OpenConversionSource(const std::string& path);

} // namespace Vantrel::Probe
