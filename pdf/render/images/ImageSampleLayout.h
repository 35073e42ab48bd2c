#pragma once

#include <cstdint>
#include <span>

namespace Vantrel::QST {

struct S_PDF_XObject;

// How an image's samples are laid out as the file gives them: components per pixel and bits
// per component. Both 0 when they cannot be told.
struct S_ImageSampleLayout {
    int components = 0;
    int bits = 0;
    bool fromJpx = false; // read from the JPEG 2000 data (the dictionary has no ColorSpace)
};

// Image masks have 1 component of 1 bit. Other images take the components of their colour
// space and their BitsPerComponent; a JPEG 2000 image without a ColorSpace takes its
// components from its own header (so do its bits when BitsPerComponent is missing).
[[nodiscard]] S_ImageSampleLayout ImageSampleLayout(const S_PDF_XObject& record);

// Components and bit depth of a JPEG 2000 stream (JP2 file or raw codestream) from its SIZ
// marker; zeros when none is found in the first bytes. Bounded by the data.
[[nodiscard]] S_ImageSampleLayout ReadJpxLayout(std::span<const std::uint8_t> data);

// Whether the image's last filter is JPXDecode.
[[nodiscard]] bool IsJpxImage(const S_PDF_XObject& record);

} // namespace Vantrel::QST
