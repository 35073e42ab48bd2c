// Draws a page of arbitrary content with arbitrary resources as a conversion draws it: the
// page's operators run through C_PDF_Draw on a capture-only context (transforms, clips and
// glyph records, no pixels), which fills the page's content through the glyph sink. Fonts
// (simple, Type 3, Type 0 with CMaps), forms, images, patterns, shadings, colour spaces and
// graphics states all come from the input. The input is a list of parts (see FuzzObjects.h):
// the first is the page's content stream, the others objects 5, 6, ... that the page's
// resources name in every category as /A, /B, ... (a name the object's kind does not suit is
// damage the draw must survive), beside a plain Helvetica as /F0.
#include "convert/model/PageGeometry.h"
#include "pdf/reader/C_PDF_Document.h"
#include "pdf/reader/C_PDF_Exception.h"
#include "pdf/render/C_PDF_Creator.h"
#include "pdf/render/C_PDF_Global_Resources.h"
#include "pdf/render/draw/C_PDF_Draw.h"
#include "pdf/render/fonts/S_FixedPosSize_FontTable.h"
#include "platform/gfx/DeviceContext.h"
#include "tests/fuzz/FuzzObjects.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace {

// Objects named from the resources: enough for a font with its descriptor, widths and CMap
// streams, a form, an image and a pattern with its shading.
constexpr std::size_t kMaxObjects = 8;
constexpr int kFirstObject = 5;
constexpr double kPageSidePt = 200;
constexpr std::uint8_t kConversionMode = 1;

// "/A 5 0 R /B 6 0 R ..." for every object of the input.
std::string NamedObjects(std::size_t count) {
    std::string names;
    for (std::size_t i = 0; i < count; ++i) {
        names += '/';
        names += static_cast<char>('A' + i);
        names += ' ';
        names += std::to_string(kFirstObject + static_cast<int>(i));
        names += " 0 R ";
    }
    return names;
}

std::string PageEntries(std::size_t objectCount) {
    const std::string names = NamedObjects(objectCount);
    std::string resources = "/Font << /F0 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> ";
    resources += names + ">>";
    for (const char* category :
         {"XObject", "ExtGState", "ColorSpace", "Pattern", "Shading", "Properties"}) {
        resources += std::string(" /") + category + " << " + names + ">>";
    }
    return "/MediaBox [0 0 200 200] /Resources << " + resources + " >>";
}

Vantrel::Testing::PdfBuilder BuildPage(std::span<const std::uint8_t> input) {
    const std::vector<std::string_view> parts = Vantrel::Fuzz::SplitParts(input, kMaxObjects + 1);
    Vantrel::Testing::PdfBuilder pdf;
    pdf.AddObject("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.AddObject("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.AddObject("<< /Type /Page /Parent 2 0 R " + PageEntries(parts.size() - 1) +
                  " /Contents 4 0 R >>");
    pdf.AddStream("", parts.front());
    for (std::size_t i = 1; i < parts.size(); ++i) {
        (void)Vantrel::Fuzz::AddPart(pdf, parts[i]);
    }
    pdf.SetTrailer("/Root 1 0 R");
    return pdf;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Vantrel::QST;
    S_PDF_Limits limits;
    limits.maxDecodedBytesPerStream = std::int64_t{64} << 20; // the fuzzer's memory limit
    limits.maxImagePixels = std::int64_t{1} << 22;
    try {
        C_PDF_Document document(C_PDF_Global_Resources::Factory(), limits);
        document.OpenMemory(BuildPage(std::span<const std::uint8_t>(data, size)).Build(), u"",
                            true);
        document.fontTable = std::make_unique<S_FixedPosSize_FontTable>();
        C_PDF_Creator creator(document);
        C_PDF_Draw draw(document, creator, nullptr);
        auto context = Vantrel::Platform::Gfx::DeviceContext::CreateCaptureOnly(
            static_cast<int>(kPageSidePt) + 1, static_cast<int>(kPageSidePt) + 1);
        (void)draw.DrawPageOn(context, 1, kConversionMode,
                              {.height = kPageSidePt * kDrawingUnitsPerPoint,
                               .width = kPageSidePt * kDrawingUnitsPerPoint,
                               .resolutionFactor = 1.0 / kDrawingUnitsPerPoint});
    } catch (const C_PDF_Exception&) {
        // A clean refusal is a correct answer for hostile input.
    }
    return 0;
}
