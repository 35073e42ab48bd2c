#include "pdf/render/draw/C_PDF_ConversionSource.h"
#include "pdf/render/draw/ConversionPageDrawing.h"
#include "sources/document/C_Document.h"
#include "tools/qst-probe/ProbeFixed2.h"
#include "tools/qst-probe/ProbeTextPage.h"
#include "tools/qst-probe/ProbeVerb.h"

#include <cmath>
#include <iostream>
#include <stdexcept>
#include <utility>

namespace Vantrel::Probe {

// Draws page PAGE of FILE on a capture-only context at 72 dpi (so no picture is decoded) and
// prints one line per picture the drawing reaches, in drawing order: WIDTH HEIGHT COMPONENTS
// BITS LEFT TOP RIGHT BOTTOM, the box in points from the page's top-left corner.
int RunPicturesVerb(std::span<const std::string> args) {
    if (args.size() != 2) {
        throw UsageError("expected FILE PAGE");
    }
    const std::int32_t pageNumber = ParsePageNumber(args[1]);
    const auto document = QST::C_Document::Open(args[0], {.lazyPageTree = false});
    auto* pdf = dynamic_cast<QST::C_PDF_ConversionSource*>(&document->Source());
    if (pdf == nullptr) {
        throw std::runtime_error("pictures are listed for PDF files only");
    }
    const std::vector<QST::S_DrawnPicture> pictures = QST::DrawnPictures(pdf->Draw(), pageNumber);
    std::string out;
    for (const QST::S_DrawnPicture& p : pictures) {
        out += std::to_string(p.width) + ' ' + std::to_string(p.height) + ' ' +
               std::to_string(p.components) + ' ' + std::to_string(p.bits);
        for (const float v : {p.left, p.top, p.right, p.bottom}) {
            out += ' ';
            AppendFixed2(out, std::fabs(v) < 0.005F ? 0.0 : v); // no "-0.00"
        }
        out += '\n';
    }
    std::cout << out;
    return kExitOk;
}

} // namespace Vantrel::Probe
