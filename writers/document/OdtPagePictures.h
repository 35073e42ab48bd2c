#pragma once

#include <cstdint>

namespace Vantrel::Platform::Zip {
class OdfPackageWriter;
}

namespace Vantrel::QST {

class C_Minimal_4_Conversion_PageTreeNode_or_Page;
class C_OdtDocument;
class IConversionSource;
class S_FixedPosSize_PageContent;
struct ConversionOptions;
struct S_PDF_Limits;

// The page being written and what its pictures are made with.
struct S_OdtPicturePage {
    std::int32_t pageNumber = 0;
    double widthPt = 0.0;
    double heightPt = 0.0;
    bool ocrPage = false; // read by OCR: its pictures come from the page drawn on pixels
};

// Writes the pictures of one page of an OpenDocument text: each goes into the package as
// "Pictures/<page>_<n>.png" (or ".jpg"; the package's manifest lists it) and gets a picture
// frame behind the text at its place on the page, which the page's next paragraph takes.
// A page decided as a picture page (many drawings, a turned picture, a pattern fill, an OCR
// page) gets its pictures and drawings cut out of the page drawn on pixels without its upright
// text; any other page gets each picture from its own image and its drawings (which ODT text
// does not hold as shapes) cut out of the page drawn that way. Returns the number of pictures
// left out because their images could not be read or stored (the package keeps its first
// failure for the run's end). The source's exceptions other than those for a page it cannot
// draw pass through.
std::int32_t WriteOdtPagePictures(C_OdtDocument& odt,
                                  Platform::Zip::OdfPackageWriter& package,
                                  IConversionSource& source,
                                  const S_FixedPosSize_PageContent& content,
                                  C_Minimal_4_Conversion_PageTreeNode_or_Page& pageObject,
                                  const S_OdtPicturePage& page,
                                  const ConversionOptions& options,
                                  const S_PDF_Limits& limits);

} // namespace Vantrel::QST
