#pragma once

#include "platform/pdfedit/PageGeometry.h"

#include <qpdf/QPDFObjectHandle.hh>

#include <string>
#include <string_view>

namespace Vantrel::Platform::PdfEdit {

class PdfEditDocument;

// What is drawn on a page goes here: the page's own content is put between q and Q once (so
// that its graphics state cannot leak into what follows) and each drawing is appended as a
// content stream of its own, its resources added under names the page does not use yet.
// The drawing calls of the library (captured pages now; text, lines and images later) all
// write through these two functions. Throws what qpdf throws.

// Appends `content` to page `pageNumber` of the document.
void AppendPageContent(PdfEditDocument& document, int pageNumber, std::string_view content);

// Puts `content` before page `pageNumber`'s own content (drawn beneath it). The same content
// text placed on several pages shares one stream.
void PrependPageContent(PdfEditDocument& document, int pageNumber, std::string_view content);

// Adds `object` to the page's resources of `category` ("/XObject", "/Font", "/ExtGState")
// under a new name, which it returns ("/Fm1" ...).
[[nodiscard]] std::string AddPageResource(PdfEditDocument& document,
                                          int pageNumber,
                                          const std::string& category,
                                          std::string_view prefix,
                                          QPDFObjectHandle object);

// A page made into a form XObject, with the box it shows and the turn (/Rotate) it is shown
// with; the turn is applied where the form is placed, not inside it.
struct CapturedPage {
    QPDFObjectHandle form;
    PdfRect box;
    int rotation = 0;
};

// The page as a form XObject: its content and resources, bounded by its media box (or its
// crop box clipped to the media box, with cropBox set). Throws for a page without area.
[[nodiscard]] CapturedPage CaptureForm(PdfEditDocument& document, int pageNumber, bool cropBox);
// The page's /Rotate (inherited too) in 0..270; 0 for a value that is no multiple of 90.
[[nodiscard]] int PageRotationOf(QPDFObjectHandle page);

struct DrawingState;

// Draws the capture turned and stretched into `target` (PDF points), with the state's opacity,
// in front of the page's content or beneath it. False when the capture or the target has no
// area (nothing is drawn).
[[nodiscard]] bool DrawForm(PdfEditDocument& document,
                            int pageNumber,
                            const CapturedPage& capture,
                            const PdfRect& target,
                            const DrawingState& state);

// A number as PDF content text, never through the locale.
[[nodiscard]] std::string PdfNumber(double value);

} // namespace Vantrel::Platform::PdfEdit
