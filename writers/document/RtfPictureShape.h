#pragma once

#include <cstdint>
#include <string>

namespace Vantrel::QST {

class C_RtfOutput;

// An encoded picture for an RTF document: JPEG or PNG bytes (the only kinds RTF readers take
// as \jpegblip and \pngblip) and its size in pixels.
struct S_RtfPicture {
    enum class Format : std::uint8_t { Jpeg, Png };
    Format format = Format::Jpeg;
    std::string bytes; // empty: no picture
    std::int32_t widthPx = 0;
    std::int32_t heightPx = 0;
};

// A shape's box in twips from the page's top-left corner (y down), or from the paragraph's top
// when the shape is anchored to its paragraph.
struct S_TwipsBox {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

// The box of a rectangle given in page units (points, y down) in twips, converted once here:
// every edge is multiplied by 20 and rounded to the nearest twip, and a box of less than one
// twip across keeps one twip, so readers never drop it as empty.
[[nodiscard]] S_TwipsBox TwipsBoxOf(double leftPt, double topPt, double rightPt, double bottomPt);

// Appends one picture shape behind the text: a shape of type 75 at the box, anchored to the
// page (x and y) or, with `anchorToParagraph`, to the page across and the paragraph down,
// whose picture property holds the picture as a \pict group of its kind with its pixel size,
// its goal size in twips (the box's) and its bytes in hexadecimal. `order` is the shape's
// stacking order (\shpz) and `shapeId` its number (\shplid). A picture without bytes writes no
// shape: false.
bool WriteRtfPictureShape(C_RtfOutput& rtf,
                          const S_RtfPicture& picture,
                          const S_TwipsBox& box,
                          std::int32_t order,
                          std::int32_t shapeId,
                          bool anchorToParagraph);

// Appends the \pict group of the picture alone (kind, sizes, hexadecimal bytes), for the
// picture and fill properties of shapes. Nothing for a picture without bytes.
void WriteRtfPictGroup(C_RtfOutput& rtf, const S_RtfPicture& picture, const S_TwipsBox& box);

} // namespace Vantrel::QST
