#pragma once

#include "creator/postprocess/PostProcessStep.h"

#include <filesystem>
#include <string_view>

// An image file loaded into the connection's selected document and selected for drawing. The
// file's extension picks the road: BMP, JPEG, GIF, PNG, WMF and EMF go to the library as they
// are; TIFF and the other listed formats are first converted to a BMP file in the private
// temporary folder, which is removed again on every way out; any other extension is refused.
// An image that cannot be decoded fails with code 1005.
namespace Vantrel::KRD {

// How an image file goes to the library, by extension (compared without regard to case):
// Direct, Convert, or Refused for an extension that is not listed.
enum class ImageRoad { Direct, Convert, Refused };
[[nodiscard]] ImageRoad ImageRoadFor(const std::filesystem::path& file);

[[nodiscard]] CError QPAddImageFromFile(CQuickPDF& connection,
                                        const std::filesystem::path& image,
                                        const PostProcessContext& context);

} // namespace Vantrel::KRD
