#include "pdf/render/draw/C_PDF_ConversionSource.h"

#include "convert/model/C_Minimal_4_Conversion_PageTreeNode_or_Page.h"
#include "convert/model/S_FixedPosSize_PageContent.h"
#include "pdf/render/C_PDF_Creator.h"
#include "pdf/render/C_PDF_Global_Resources.h"
#include "pdf/render/S_PDF_PageEx.h"
#include "pdf/render/draw/C_PDF_Draw.h"
#include "pdf/render/draw/ConversionPageDrawing.h"
#include "pdf/render/draw/RenderPdfPage.h"
#include "pdf/render/fonts/S_FixedPosSize_FontTable.h"

#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>

namespace Vantrel::QST {

namespace {

// A page without text items and without vector drawing: pictures alone, or nothing.
constexpr std::uint8_t kPictureOnlyPage = 2;

// A page that shows pictures and nothing else: the one kind of page whose OCR can find words
// (a page without text, drawing or picture is blank as drawn).
bool PicturesAlone(const S_FixedPosSize_PageContent& content) {
    if (content.pageKind != kPictureOnlyPage) {
        return false;
    }
    std::size_t budget = content.ItemCount();
    for (const S_FixedPosSize_TextItem* item = content.items; item != nullptr && budget > 0;
         item = item->next, --budget) {
        if (item->isGraphic != 0 && item->empty == 0) {
            return true;
        }
    }
    return false;
}

// The place of a page among the sampled first pages; none for a later page.
std::optional<std::size_t> SampleIndex(std::int32_t pageNumber) {
    if (pageNumber < 1 || pageNumber > C_PDF_Creator::kSampledPages) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(pageNumber - 1);
}

} // namespace

C_PDF_ConversionSource::C_PDF_ConversionSource(const std::filesystem::path& file,
                                               const S_OpenSettings& settings)
    : document(C_PDF_Global_Resources::Factory()) {
    document.SetPasswordPrompt(settings.passwordPrompt);
    const bool opened = document.Open(file, settings.password, settings.lazyPageTree ? 0 : 1);
    document.SetPasswordPrompt(nullptr);
    if (!opened) {
        throw std::runtime_error("cannot open " + file.string());
    }
    if (!document.fontTable) {
        document.fontTable = std::make_unique<S_FixedPosSize_FontTable>();
    }
    creator = std::make_unique<C_PDF_Creator>(document);
    draw = std::make_unique<C_PDF_Draw>(document, *creator, nullptr);
}

C_PDF_ConversionSource::~C_PDF_ConversionSource() = default;

S_FixedPosSize_PageContent* C_PDF_ConversionSource::DrawPageForConversion(std::int32_t pageNumber) {
    if (S_FixedPosSize_PageContent* ahead = TakeDrawnAhead(pageNumber)) {
        return ahead;
    }
    S_FixedPosSize_PageContent* content = DrawAndNoteKind(pageNumber);
    // Only a page of pictures alone can be read by OCR, so only such a page needs the document's
    // kind: the first pages that were not drawn yet are drawn now, in page order, after it. A
    // document without one keeps the flag off, its blank pages unread.
    if (content != nullptr && !kindsSampled && PicturesAlone(*content)) {
        SamplePageKinds();
    }
    return content;
}

void C_PDF_ConversionSource::ReleasePage(std::int32_t pageNumber) {
    if (const auto index = SampleIndex(pageNumber)) {
        drawnAhead[*index] = false;
    }
    creator->ReleasePage(pageNumber);
}

bool C_PDF_ConversionSource::ReadPageText(
    std::int32_t pageNumber, const std::function<void(S_FixedPosSize_PageContent&)>& use) {
    S_Minimal_4_Conversion_Page* processed = creator->FindProcessedPage(pageNumber);
    if (processed != nullptr && processed->pageContent->filled != 0) {
        use(*processed->pageContent);
        return true;
    }
    const C_Minimal_4_Conversion_PageTreeNode_or_Page* record = document.GetPage(pageNumber, 0);
    if (record == nullptr) {
        return false;
    }
    // Given back on every path out, a throwing drawing's included.
    struct GiveBack {
        C_PDF_ConversionSource& source;
        std::int32_t pageNumber;
        bool parsed;
        bool captured;
        ~GiveBack() {
            if (!parsed) {
                source.creator->ReleasePage(pageNumber);
            }
            if (!captured) {
                source.document.ReleasePageRecord(pageNumber);
            }
        }
    } giveBack{*this, pageNumber, processed != nullptr, record->captured != 0};
    const std::unique_ptr<S_FixedPosSize_PageContent> content =
        DrawPageTextAlone(*draw, document, pageNumber);
    if (content == nullptr) {
        return false;
    }
    use(*content);
    return true;
}

void C_PDF_ConversionSource::ReleasePageAndRecord(std::int32_t pageNumber) {
    ReleasePage(pageNumber);
    document.ReleasePageRecord(pageNumber);
}

S_FixedPosSize_PageContent* C_PDF_ConversionSource::DrawAndNoteKind(std::int32_t pageNumber) {
    S_FixedPosSize_PageContent* content =
        QST::DrawPageForConversion(*draw, *creator, document, pageNumber);
    if (const auto index = SampleIndex(pageNumber)) {
        drawnKinds[*index] = content != nullptr ? content->pageKind : std::uint8_t{0};
    }
    return content;
}

S_FixedPosSize_PageContent* C_PDF_ConversionSource::TakeDrawnAhead(std::int32_t pageNumber) {
    const auto index = SampleIndex(pageNumber);
    if (!index || !std::exchange(drawnAhead[*index], false)) {
        return nullptr;
    }
    S_PDF_PageEx* parsed = creator->GetPdfPage(pageNumber);
    return parsed != nullptr && parsed->pageContent->filled != 0 ? parsed->pageContent.get()
                                                                 : nullptr;
}

void C_PDF_ConversionSource::SamplePageKinds() {
    kindsSampled = true;
    creator->SamplePageKinds([this](std::int32_t number) { return KindForSample(number); });
}

std::uint8_t C_PDF_ConversionSource::KindForSample(std::int32_t pageNumber) {
    const auto index = SampleIndex(pageNumber);
    if (!index) {
        return 0;
    }
    if (!drawnKinds[*index]) {
        try {
            drawnAhead[*index] = DrawAndNoteKind(pageNumber) != nullptr;
        } catch (const std::exception&) {
            // Not the page asked for: it counts as a page without text here and is drawn
            // again, failing with its own message, when it is asked for.
            drawnKinds[*index] = std::uint8_t{0};
        }
    }
    return *drawnKinds[*index];
}

std::unique_ptr<DeviceContext> C_PDF_ConversionSource::RenderPage(std::int32_t pageNumber,
                                                                  double dpi) {
    return RenderPdfPage(*draw, pageNumber, dpi);
}

std::unique_ptr<DeviceContext>
C_PDF_ConversionSource::RenderPageWithoutText(std::int32_t pageNumber, double dpi) {
    return RenderPdfPage(*draw, pageNumber, dpi, PageText::Left);
}

std::unique_ptr<DeviceContext>
C_PDF_ConversionSource::RenderPageWithoutTextOrPictures(std::int32_t pageNumber, double dpi) {
    return RenderPdfPage(*draw, pageNumber, dpi, PageText::LeftWithPictures);
}

} // namespace Vantrel::QST
