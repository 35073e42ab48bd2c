/*
 * Draws, selects and analyses a page in that order, each step working on the content the drawing
 * returned, and words the message of a failed run from the stage it reached. Neither function
 * keeps state between calls.
 */
#include "writers/document/LayoutWriterPages.h"

#include "common/MessageCatalogue.h"
#include "convert/layout/AnalysePage.h"
#include "convert/model/C_FixedPosSize_Document.h"
#include "convert/model/ConversionSwitches.h"
#include "convert/model/IConversionSource.h"
#include "convert/model/S_FixedPosSize_PageContent.h"
#include "convert/model/ScopedSwitch.h"
#include "convert/model/SelectWholePage.h"
#include "platform/text/Utf.h"

namespace Vantrel::QST {

S_PreparedPage
PreparePageForWriting(IConversionSource& source, std::int32_t pageNumber, VectorPaths paths) {
    S_PreparedPage page;
    C_FixedPosSize_Document& document = source.Document();
    {
        // Only the drawing records: the analysis may render the page for OCR, and a recorded
        // path is not painted.
        const ScopedSwitch<bool> record(g_bRecordVectorPaths, paths == VectorPaths::Recorded);
        page.content = source.DrawPageForConversion(pageNumber);
    }
    page.pageObject = document.GetPage(pageNumber, 0);
    page.extent = PageExtentOf(page.pageObject);
    // A page without content still comes back with its page object and extent set, so callers must
    // test content first.
    if (page.content != nullptr) {
        SelectWholePage(*page.content);
        AnalysePage(*page.content, pageNumber, &document);
    }
    return page;
}

// Stage 0 takes message 119, stage 7 takes message 118 followed by 7, and stage 1000007, above
// kLayoutRunAfterPages, takes message 120 without a number.
std::string LayoutRunFailureText(std::int32_t stage, const std::string& cause) {
    const auto message = [](std::uint32_t number) {
        return Platform::Utf16ToUtf8(Common::GetMessageText(number));
    };
    std::string text;
    if (stage == 0) {
        text = message(119);
    } else if (stage > kLayoutRunAfterPages) {
        text = message(120);
    } else {
        text = message(118) + std::to_string(stage);
    }
    return cause.empty() ? text : text + ": " + cause;
}

} // namespace Vantrel::QST
