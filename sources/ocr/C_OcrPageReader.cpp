/*
 * Replaces the items of a picture page with text read from its image. OcrPage filters the pages
 * and turns exceptions into reports; Read does the work: start the engine, render the page, cut it
 * to the selection, turn it, recognise it and build new content. The page's items are swapped only
 * in the last step, so an earlier failure leaves them alone. Engine and font records are kept from
 * page to page.
 */
#include "sources/ocr/C_OcrPageReader.h"

#include "convert/layout/ShouldRunOcr.h"
#include "convert/model/C_FixedPosSize_Document.h"
#include "convert/model/C_FixedPosSize_Draw.h"
#include "convert/model/C_Minimal_4_Conversion_PageTreeNode_or_Page.h"
#include "convert/model/ConversionSwitches.h"
#include "convert/model/ReportOrLogMessage.h"
#include "convert/model/S_FixedPosSize_PageContent.h"
#include "platform/text/Utf.h"
#include "sources/ocr/OcrBitmapSize.h"
#include "sources/ocr/OcrPageImage.h"

#include <exception>
#include <string>
#include <utility>

namespace Vantrel::QST {

namespace {

// "Optical Character Recognition Subsystem - Internal Error #%s."
constexpr std::uint32_t kOcrErrorMessage = 64;
constexpr QSR::TMessageSeverity kErrorSeverity = 1;

// Code and reason become one text: code "10" with reason "no data" is passed on as "10 (no data)".
void ReportFailure(const char* code, const std::string& reason) {
    ReportOrLogMessage(kOcrErrorMessage, kErrorSeverity,
                       Platform::Utf8ToUtf16Replacing(std::string(code) + " (" + reason + ")"));
}

bool AnythingSelected(const S_FixedPosSize_PageContent& content) {
    if (content.wholePage != 0) {
        return true;
    }
    // The budget ends the walk after ItemCount() items, even if the next links should form a ring.
    std::size_t budget = content.ItemCount();
    for (const S_FixedPosSize_TextItem* item = content.items; item != nullptr && budget > 0;
         item = item->next, --budget) {
        if (item->selected != 0) {
            return true;
        }
    }
    return false;
}

} // namespace

C_OcrPageReader::C_OcrPageReader(Platform::Ocr::OcrSettings settings)
    : settings(std::move(settings)) {}

C_OcrPageReader::~C_OcrPageReader() = default;

bool C_OcrPageReader::EngineReady() {
    if (engine != nullptr && engine->Ready()) {
        return true;
    }
    // An engine that did not become ready is replaced by a new one with the same settings, so each
    // later page makes a fresh attempt and reports its own failure.
    engine = std::make_unique<Platform::Ocr::OcrEngine>(settings);
    if (engine->Ready()) {
        return true;
    }
    ReportFailure("10", engine->LoadError());
    return false;
}

std::int32_t C_OcrPageReader::OcrPage(C_FixedPosSize_Document* document,
                                      S_FixedPosSize_PageContent& content,
                                      C_Minimal_4_Conversion_PageTreeNode_or_Page* page) {
    // The null tests must come first, because ShouldRunOcr is given the document by reference.
    if (document == nullptr || page == nullptr || !ShouldRunOcr(*document, content)) {
        return 0;
    }
    try {
        return Read(*document, content, *page);
    } catch (const std::exception& e) {
        // Nothing derived from std::exception, nor anything else thrown in Read, gets past this
        // call; the caller sees 0, as for a page that was not read.
        ReportFailure("80", e.what());
    } catch (...) {
        ReportFailure("80", "unknown exception raised");
    }
    return 0;
}

std::int32_t C_OcrPageReader::Read(C_FixedPosSize_Document& document,
                                   S_FixedPosSize_PageContent& content,
                                   C_Minimal_4_Conversion_PageTreeNode_or_Page& page) {
    if (!EngineReady() || !AnythingSelected(content) || content.draw == nullptr) {
        return 0;
    }
    // A recognised page gets no background picture.
    g_bKeepPagePictures = false;
    const S_OcrBitmapSize size = OcrBitmapSize(page.width, page.height, page.rotation);
    if (size.width == 0 || size.height == 0) {
        return 0;
    }
    std::optional<S_OcrPageImage> image = RenderOcrPageImage(*content.draw, page.pageNumber, size);
    if (!image) {
        ReportFailure("100", "no bitmap could be made for the page");
        return 0;
    }
    // Without a selection manager the whole image is read. The cut comes before the turn, so the
    // rectangles are applied to the image as it was rendered.
    if (content.draw->selection != nullptr) {
        KeepSelectedRectangles(*image, *content.draw->selection, page.pageNumber);
    }
    TurnForView(*image, document.viewRotation);
    Platform::Ocr::OcrPageResult result;
    // The engine is told the real resolution: an image made at scale 0.5 is announced as 150 dpi.
    const Platform::Ocr::OcrOutcome outcome =
        engine->Recognise({image->width, image->height, image->width, image->grey,
                           static_cast<std::int32_t>(300.0 * image->scale)},
                          result, cancelRequested);
    // The scale is copied out because the image is freed before the text items, which need it, are
    // built.
    const double scale = image->scale;
    image.reset();
    if (!outcome) {
        // A stop the user asked for is not a failure and gives no message; the callback may be
        // unset, so that is tested first.
        if (!(cancelRequested && cancelRequested())) {
            ReportFailure("120", outcome.message);
        }
        return 0;
    }
    // The new content is built apart from the page's, so an exception while building leaves the
    // old items in place.
    std::unique_ptr<S_FixedPosSize_PageContent> read =
        BuildOcrPageContent(result, scale, page.width, page.height, &document, fonts);
    content.ReplaceItemsFrom(*read);
    return 1;
}

} // namespace Vantrel::QST
