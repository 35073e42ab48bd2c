/*
 * Opens an XPS file and serves its pages either as extracted content or as rendered bitmaps. The
 * constructor sets up the document and its font table, then the creator and the draw object that
 * work on it. For content, the creator supplies the page, the draw object fills it, and the caller
 * gets a pointer the page still owns. For a bitmap, the size is checked before drawing on a new
 * context, which the caller owns. A missing page gives null on the first path and an exception on
 * the second.
 */
#include "sources/xps/C_XPS_ConversionSource.h"

#include "convert/model/DeviceContext.h"
#include "convert/model/S_Minimal_4_Conversion_Page.h"
#include "pdf/render/fonts/S_FixedPosSize_FontTable.h"
#include "sources/xps/C_XPS_Exception.h"

#include <cmath>
#include <fstream>
#include <stdexcept>
#include <string>

namespace Vantrel::QST {

C_XPS_ConversionSource::C_XPS_ConversionSource(const std::filesystem::path& file,
                                               S_XPS_Limits limits,
                                               std::filesystem::path workRoot) {
    // Only a failure to construct the document is translated here; exceptions from the later steps
    // pass through unchanged.
    try {
        document = std::make_unique<C_XPS_Document>(limits, std::move(workRoot));
    } catch (const C_XPS_Exception& e) {
        throw std::runtime_error(e.what());
    }
    if (!document->Open(file, u"", 1)) {
        throw std::runtime_error("cannot open " + file.string() + ": " + document->LastError());
    }
    document->fontTable = std::make_unique<S_FixedPosSize_FontTable>();
    creator = std::make_unique<C_XPS_Creator>(*document);
    draw = std::make_unique<C_XPS_Draw>(*document, *creator);
}

C_XPS_ConversionSource::~C_XPS_ConversionSource() = default;

S_FixedPosSize_PageContent* C_XPS_ConversionSource::DrawPageForConversion(std::int32_t pageNumber) {
    S_Minimal_4_Conversion_Page* page = creator->GetPage(pageNumber);
    if (page == nullptr) {
        return nullptr;
    }
    draw->ExtractSelectedPages(page, 0, false);
    return page->pageContent.get();
}

void C_XPS_ConversionSource::ReleasePage(std::int32_t pageNumber) {
    creator->ReleasePage(pageNumber);
}

std::unique_ptr<DeviceContext> C_XPS_ConversionSource::RenderPage(std::int32_t pageNumber,
                                                                  double dpi) {
    const C_XPS_PageTreeNode_or_Page* page = document->GetPage(pageNumber, 0);
    if (page == nullptr) {
        throw std::runtime_error("page " + std::to_string(pageNumber) + " does not exist");
    }
    // The negated comparison also refuses NaN.
    if (!(dpi > 0) || dpi > 10000) {
        throw std::runtime_error("resolution out of range");
    }
    // A tiny slack keeps an exact product from rounding up a pixel.
    const double width = std::ceil(page->widthUnits * dpi / 96.0 - 1e-6);
    // Page units are 96 to the inch: 1056.5 units at 150 dpi are 1650.78 pixels, rounded up to
    // 1651.
    const double height = std::ceil(page->heightUnits * dpi / 96.0 - 1e-6);
    // Compared as doubles before the casts below, which are undefined for values an int cannot
    // hold.
    if (width > DeviceContext::kMaxSide || height > DeviceContext::kMaxSide) {
        throw std::runtime_error("page too large at this resolution");
    }
    // A side that rounds to 0 still gets one pixel.
    auto pixels = Platform::Gfx::DeviceContext::CreatePixels(
        static_cast<int>(std::max(1.0, width)), static_cast<int>(std::max(1.0, height)));
    if (!pixels) {
        throw std::runtime_error("page too large at this resolution");
    }
    auto context = std::make_unique<DeviceContext>(std::move(*pixels));
    draw->DrawPageOn(*context, pageNumber, dpi, false);
    return context;
}

// Accepts the signature of a local file header and that of the end record, with which an empty
// archive starts. The length test comes first, so a shorter head is never indexed.
bool LooksLikeZip(std::span<const std::uint8_t> head) {
    return head.size() >= 4 && head[0] == 'P' && head[1] == 'K' &&
           ((head[2] == 3 && head[3] == 4) || (head[2] == 5 && head[3] == 6));
}

} // namespace Vantrel::QST
