#include "tools/qst-probe/ProbeTextPage.h"

#include "convert/layout/ShouldRunOcr.h"
#include "convert/model/C_FixedPosSize_Document.h"
#include "convert/model/OcrHook.h"
#include "convert/model/PageExtent.h"
#include "convert/model/SelectWholePage.h"
#include "pdf/render/C_PDF_Creator.h"
#include "pdf/render/S_PDF_PageEx.h"
#include "pdf/render/draw/C_PDF_ConversionSource.h"
#include "pdf/render/draw/C_PDF_Draw.h"
#include "tools/qst-probe/OpenConversionSource.h"
#include "tools/qst-probe/ProbeVerb.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <utility>

namespace Vantrel::Probe {

namespace {

constexpr double kDrawingUnitsPerPoint = 20.0;
// Mode 0 is a drawing for the view.
constexpr std::uint8_t kViewMode = 0;

// The page's extent in points as it is shown (a quarter-turned page swaps its sides).
struct PageFrame {
    double widthPt = 0;
    double heightPt = 0;
};

PageFrame FrameOf(QST::C_FixedPosSize_Document& document, std::int32_t pageNumber) {
    const auto* page = document.GetPage(pageNumber, 0);
    if (page == nullptr) {
        throw std::runtime_error("page " + std::to_string(pageNumber) + " does not exist");
    }
    const QST::S_PageExtent extent = QST::PageExtentOf(page);
    return {static_cast<double>(extent.widthPt), static_cast<double>(extent.heightPt)};
}

// One device pixel per point; a capture-only context holds no pixels, so only the coordinate
// range needs a bound.
Platform::Gfx::DeviceContext CaptureContext(const PageFrame& frame) {
    const auto side = [](double points) {
        return static_cast<int>(std::clamp(points + 1.0, 0.0, 1.0e9));
    };
    return Platform::Gfx::DeviceContext::CreateCaptureOnly(side(frame.widthPt),
                                                           side(frame.heightPt));
}

} // namespace

ProbeTextDocument::ProbeTextDocument(const std::string& path, const std::string& password)
    : source(OpenConversionSource(path, password)) {}

ProbeTextDocument::~ProbeTextDocument() = default;

std::vector<QST::S_FixedPosSize_Glyph> ProbeTextDocument::DrawnGlyphs(std::int32_t pageNumber) {
    auto* pdf = dynamic_cast<QST::C_PDF_ConversionSource*>(source.get());
    if (pdf == nullptr) {
        throw std::runtime_error("glyph records are read from PDF files only");
    }
    const PageFrame frame = FrameOf(pdf->Document(), pageNumber);
    auto context = CaptureContext(frame);
    QST::C_PDF_Draw& draw = pdf->Draw();
    draw.BeginPage(pageNumber, kViewMode, context, 72.0, 1.0,
                   frame.heightPt * kDrawingUnitsPerPoint, frame.widthPt * kDrawingUnitsPerPoint,
                   1.0 / kDrawingUnitsPerPoint);
    draw.opStamp = 0;
    if (const QST::S_PDF_PageEx* parsed = pdf->Creator().GetPdfPage(pageNumber)) {
        for (const QST::S_PDF_Operator& op : parsed->operators) {
            draw.ExecuteOperator(op);
        }
    }
    std::vector<QST::S_FixedPosSize_Glyph> glyphs;
    if (draw.glyphs != nullptr) {
        glyphs.assign(draw.glyphs->glyphs.begin(), draw.glyphs->glyphs.end());
    }
    draw.FinishPage();
    return glyphs;
}

QST::S_FixedPosSize_PageContent* ProbeTextDocument::DrawnItems(std::int32_t pageNumber) {
    static_cast<void>(FrameOf(Document(), pageNumber)); // throws for a page that does not exist
    return source->DrawPageForConversion(pageNumber);
}

QST::S_FixedPosSize_PageContent* ProbeTextDocument::RecognisedItems(std::int32_t pageNumber) {
    QST::S_FixedPosSize_PageContent* content = DrawnItems(pageNumber);
    if (content == nullptr || !QST::ShouldRunOcr(Document(), *content)) {
        return content;
    }
    QST::SelectWholePage(*content);
    static_cast<void>(QST::OcrPage(&Document(), *content, Document().GetPage(pageNumber, 0)));
    return content;
}

std::int32_t ParsePageNumber(const std::string& text) {
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value < 1) {
        throw UsageError("bad page '" + text + "'");
    }
    return value;
}

} // namespace Vantrel::Probe
