#include "pdf/reader/C_PDF_Document.h"
#include "pdf/render/C_PDF_Creator.h"
#include "pdf/render/C_PDF_Global_Resources.h"
#include "pdf/render/draw/C_PDF_Draw.h"
#include "tools/qst-probe/ProbeFixed2.h"
#include "tools/qst-probe/ProbeTextPage.h"
#include "tools/qst-probe/ProbeVerb.h"

#include <cmath>
#include <iostream>
#include <stdexcept>
#include <utility>

namespace Vantrel::Probe {

namespace {

constexpr double kDrawingUnitsPerPoint = 20.0;

} // namespace

// Draws page PAGE of FILE on a capture-only context at 72 dpi (so no picture is decoded) and
// prints one line per picture the drawing reaches, in drawing order: WIDTH HEIGHT COMPONENTS
// BITS LEFT TOP RIGHT BOTTOM, the box in points from the page's top-left corner.
int RunPicturesVerb(std::span<const std::string> args) {
    if (args.size() != 2) {
        throw UsageError("expected FILE PAGE");
    }
    const std::int32_t pageNumber = ParsePageNumber(args[1]);
    QST::C_PDF_Document document(QST::C_PDF_Global_Resources::Factory());
    if (!document.Open(args[0], u"", 1)) {
        throw std::runtime_error("cannot open " + args[0]);
    }
    const QST::C_PDF_PageTreeNode_or_Page* page = document.GetPage(pageNumber, 0);
    if (page == nullptr) {
        throw std::runtime_error("page " + args[1] + " does not exist");
    }
    double heightPt = page->height;
    double widthPt = page->width;
    const std::int32_t rotation = ((page->rotation % 360) + 360) % 360;
    if (rotation == 90 || rotation == 270) {
        std::swap(heightPt, widthPt);
    }
    QST::C_PDF_Creator creator(document);
    QST::C_PDF_Draw draw(document, creator, nullptr);
    std::vector<QST::S_DrawnPicture> pictures;
    draw.SetPictureLog(&pictures);
    auto context = Platform::Gfx::DeviceContext::CreateCaptureOnly(
        static_cast<int>(widthPt + 1.0), static_cast<int>(heightPt + 1.0));
    draw.DrawPageOn(context, pageNumber, 0, 72.0, 1.0, heightPt * kDrawingUnitsPerPoint,
                    widthPt * kDrawingUnitsPerPoint, 1.0 / kDrawingUnitsPerPoint);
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
