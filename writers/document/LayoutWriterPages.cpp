#include "writers/document/LayoutWriterPages.h"

#include "common/MessageCatalogue.h"
#include "convert/layout/AnalysePage.h"
#include "convert/model/C_FixedPosSize_Document.h"
#include "convert/model/IConversionSource.h"
#include "convert/model/S_FixedPosSize_PageContent.h"
#include "convert/model/SelectWholePage.h"
#include "platform/text/Utf.h"

namespace Vantrel::QST {

std::vector<std::int32_t> LayoutWriterPageList(const std::vector<std::int32_t>& asked,
                                               std::int32_t pageCount) {
    std::vector<std::int32_t> pages;
    for (const std::int32_t page : asked) {
        if (page >= 1 && page <= pageCount && (pages.empty() || page > pages.back())) {
            pages.push_back(page);
        }
    }
    if (asked.empty()) {
        for (std::int32_t page = 1; page <= pageCount; ++page) {
            pages.push_back(page);
        }
    }
    return pages;
}

S_PreparedPage PreparePageForWriting(IConversionSource& source, std::int32_t pageNumber) {
    S_PreparedPage page;
    C_FixedPosSize_Document& document = source.Document();
    page.content = source.DrawPageForConversion(pageNumber);
    page.pageObject = document.GetPage(pageNumber, 0);
    page.extent = PageExtentOf(page.pageObject);
    if (page.content != nullptr) {
        SelectWholePage(*page.content);
        AnalysePage(*page.content, pageNumber, &document);
    }
    return page;
}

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
