#pragma once

#include "convert/model/PageGeometry.h"
#include "convert/model/S_FixedPosSize_Glyph.h"
#include "pdf/render/draw/C_PDF_PictureDrawer.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Vantrel::QST {

class C_PDF_Creator;
class C_PDF_Document;
class C_PDF_Draw;
class S_FixedPosSize_PageContent;

// Draws a page as a conversion draws it, on a capture-only context (no pixels; one device pixel
// and 20 drawing units per point, zoom 1), so that its text items come out in points with y
// down from the page's top-left corner. The first drawing fills the page's content; null when
// the page does not exist or its content cannot be read. The reader's and the drawing's
// exceptions pass through.
[[nodiscard]] S_FixedPosSize_PageContent* DrawPageForConversion(C_PDF_Draw& draw,
                                                                C_PDF_Creator& creator,
                                                                C_PDF_Document& document,
                                                                std::int32_t pageNumber);

// Draws a page as DrawPageForConversion does for its text items alone (S_PDF_DrawView's
// textOnly) into a content of its own, which the caller owns: the parsed page's content is left
// as it was. The items are the ones the conversion drawing makes. What the drawing parses and
// captures for the page stays with the creator and the page record as after any drawing (the
// caller gives it back when it wants). Null when the page does not exist or its content cannot
// be read. The reader's and the drawing's exceptions pass through.
[[nodiscard]] std::unique_ptr<S_FixedPosSize_PageContent>
DrawPageTextAlone(C_PDF_Draw& draw, C_PDF_Document& document, std::int32_t pageNumber);

// Draws a page for the view on a capture-only context at 72 dpi (so no picture is decoded) and
// gives every picture the drawing reaches, in drawing order, boxes in points from the page's
// top-left corner as it is shown. Throws std::runtime_error when the page does not exist.
[[nodiscard]] std::vector<S_DrawnPicture> DrawnPictures(C_PDF_Draw& draw, std::int32_t pageNumber);

// Runs a page's operators as a view drawing does and gives the glyph records the drawing made
// before the end of the page turns them into text items (none when the page's content was
// filled already), in drawing order, page units. Throws std::runtime_error when the page does
// not exist.
[[nodiscard]] std::vector<S_FixedPosSize_Glyph> DrawnGlyphRecords(C_PDF_Draw& draw,
                                                                  std::int32_t pageNumber);

} // namespace Vantrel::QST
