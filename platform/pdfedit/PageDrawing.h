#pragma once

#include "platform/pdfedit/PageGeometry.h"

#include <qpdf/QPDFObjectHandle.hh>

#include <array>
#include <string>
#include <string_view>
#include <vector>

// The content-stream writer of the library's drawing calls (text, lines, circles, images):
// each drawing is written once as a form XObject that holds its content and resources, and
// the page only names the form. Drawings that are the same on several pages (a watermark on
// every page of a document) share one form, so a document grows by one object, not by a copy
// per page. A drawing goes in front of the page's content or, as an underlay, behind it.
// One thread; throws what qpdf throws.
namespace Vantrel::Platform::PdfEdit {

class PdfEditDocument;

// How a drawing is put on the page: its opacity (1 opaque) and whether it goes behind the
// page's own content.
struct DrawingState {
    double opacity = 1.0;
    bool underlay = false;
};

// A resource that a drawing's content names: its category ("/Font", "/XObject"), its name
// inside the drawing ("/F1") and the object.
struct DrawingResource {
    std::string category;
    std::string name;
    QPDFObjectHandle object;
};

// Puts `content` (in the page's user space) on page `pageNumber`. The opacity is set inside
// the form, so the page's own graphics state is not touched.
void PlaceDrawing(PdfEditDocument& document,
                  int pageNumber,
                  const std::string& content,
                  const std::vector<DrawingResource>& resources,
                  const DrawingState& state);

// The content that shows `codes` (single-byte codes of the font named /F1 at `size`) with its
// baseline origin at (x, y) in points, turned counter-clockwise by `angleDegrees`, filled with
// the RGB colour (0..1 each) in the PDF text rendering mode `renderMode` (0..7; stroked modes
// stroke in the same colour).
[[nodiscard]] std::string TextContent(std::string_view codes,
                                      double size,
                                      const std::array<double, 3>& colour,
                                      int renderMode,
                                      double x,
                                      double y,
                                      double angleDegrees);

// A PDF literal string "(...)" of the bytes, with the characters that need it escaped.
[[nodiscard]] std::string PdfLiteral(std::string_view bytes);

// The matrix that turns the unit square into a rectangle `width` x `height` whose lower-left
// corner is at (x, y), turned counter-clockwise by `angleDegrees` about that corner.
[[nodiscard]] PdfMatrix
TurnedRectangle(double x, double y, double width, double height, double angleDegrees);

// The path of a circle centred at (x, y) with radius r: four Bezier quarters, closed.
[[nodiscard]] std::string CirclePath(double x, double y, double r);

// "a b c d e f cm".
[[nodiscard]] std::string MatrixOperator(const PdfMatrix& matrix);

} // namespace Vantrel::Platform::PdfEdit
