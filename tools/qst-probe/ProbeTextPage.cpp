/*
 * Opens one document and gives its pages as glyph records or text items. DrawnItems draws the
 * page, RecognisedItems runs OCR on that result where it is called for, and ReadItems tries a
 * text-only reading before it falls back to RecognisedItems. Glyph records and the text-only
 * reading need a PDF source, found by dynamic_cast. Two free functions turn command-line text into
 * open options and page numbers.
 */
#include "tools/qst-probe/ProbeTextPage.h"

#include "convert/layout/ShouldRunOcr.h"
#include "convert/model/C_FixedPosSize_Document.h"
#include "convert/model/OcrHook.h"
#include "convert/model/S_FixedPosSize_PageContent.h"
#include "convert/model/S_FixedPosSize_TextItem.h"
#include "convert/model/SelectWholePage.h"
#include "pdf/render/draw/C_PDF_ConversionSource.h"
#include "pdf/render/draw/ConversionPageDrawing.h"
#include "tools/qst-probe/ProbeVerb.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <stdexcept>
#include <utility>

namespace Vantrel::Probe {

namespace {

// Runs before the page is drawn, so a missing page throws and a null content is left to mean an
// unreadable one.
void RequirePage(QST::C_FixedPosSize_Document& document, std::int32_t pageNumber) {
    if (document.GetPage(pageNumber, 0) == nullptr) {
        throw std::runtime_error("page " + std::to_string(pageNumber) + " does not exist");
    }
}

} // namespace

ProbeTextDocument::ProbeTextDocument(const std::string& path, const std::string& password)
    : document(QST::C_Document::Open(path, OpenOptionsWithPassword(password, false))) {}

ProbeTextDocument::~ProbeTextDocument() = default;

std::vector<QST::S_FixedPosSize_Glyph> ProbeTextDocument::DrawnGlyphs(std::int32_t pageNumber) {
    auto* pdf = dynamic_cast<QST::C_PDF_ConversionSource*>(&Source());
    if (pdf == nullptr) {
        throw std::runtime_error("glyph records are read from PDF files only");
    }
    return QST::DrawnGlyphRecords(pdf->Draw(), pageNumber);
}

QST::S_FixedPosSize_PageContent* ProbeTextDocument::DrawnItems(std::int32_t pageNumber) {
    RequirePage(Document(), pageNumber);
    return Source().DrawPageForConversion(pageNumber);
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

namespace {

// Whether the content holds a shown text item (a page with one is never read by OCR but when
// OCR reads every page).
bool HoldsText(const QST::S_FixedPosSize_PageContent& content) {
    // The count bounds the walk, so a list whose links loop still ends.
    std::size_t budget = content.ItemCount();
    for (const QST::S_FixedPosSize_TextItem* item = content.items; item != nullptr && budget > 0;
         item = item->next, --budget) {
        if (item->empty == 0 && item->isGraphic == 0) {
            return true;
        }
    }
    return false;
}

} // namespace

void ProbeTextDocument::ReadItems(
    std::int32_t pageNumber, const std::function<void(QST::S_FixedPosSize_PageContent*)>& use) {
    RequirePage(Document(), pageNumber);
    auto* pdf = dynamic_cast<QST::C_PDF_ConversionSource*>(&Source());
    bool done = false;
    // When OCR may read pages with text too, the text-only reading could hand out items that OCR
    // would replace, so it is skipped.
    if (pdf != nullptr && !QST::OcrMayReadTextPages(Document())) {
        (void)pdf->ReadPageText(pageNumber, [&](QST::S_FixedPosSize_PageContent& content) {
            // A page without shown text leaves `done` false and goes to `use` through the fallback
            // below.
            if (HoldsText(content)) {
                use(&content);
                done = true;
            }
        });
    }
    if (!done) {
        use(RecognisedItems(pageNumber));
    }
}

QST::S_DocumentOpenOptions OpenOptionsWithPassword(const std::string& password, bool lazyPageTree) {
    QST::S_DocumentOpenOptions options{.lazyPageTree = lazyPageTree};
    if (!password.empty()) {
        // The first call takes the password out of `given` and later calls return nullopt;
        // `mutable` lets the lambda change its own copy.
        options.askPassword = [given = std::optional<std::string>(password)]() mutable {
            return std::exchange(given, std::nullopt);
        };
    }
    return options;
}

std::int32_t ParsePageNumber(const std::string& text) {
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops where the number ends, so "12x" fails the end test; "0" parses but is below
    // 1, and an empty or overflowing text sets `error`.
    if (error != std::errc{} || end != text.data() + text.size() || value < 1) {
        throw UsageError("bad page '" + text + "'");
    }
    return value;
}

} // namespace Vantrel::Probe
