#pragma once

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>

// Image files made into PDF image XObjects for the drawing calls. A JPEG file goes in as it
// is (DCT data, not decoded or encoded again); BMP, PNG, GIF and TIFF are decoded by the image
// layer (first frame) into 8-bit RGB with a soft mask where the image has transparency. Sizes
// and bytes are bounded by the image layer's limits. Throws std::runtime_error with the reason
// for a file that is no image it can read.
namespace Vantrel::Platform::PdfEdit {

struct PdfImage {
    QPDFObjectHandle xobject;
    int width = 0; // pixels
    int height = 0;
};

[[nodiscard]] PdfImage MakeImageXObject(QPDF& pdf, const std::filesystem::path& file);

// The header of a baseline or progressive JPEG: its size and colour components (1, 3 or 4)
// and whether an Adobe marker says that CMYK is stored inverted. False for bytes that are no
// JPEG with a frame header.
struct JpegHeader {
    int width = 0;
    int height = 0;
    int components = 0;
    bool adobeInverted = false;
};
[[nodiscard]] bool ReadJpegHeader(std::span<const std::byte> bytes, JpegHeader& header);

} // namespace Vantrel::Platform::PdfEdit
