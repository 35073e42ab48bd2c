/*
 * Presents PDF files, XPS packages and images as one document with pages, words, links, outline,
 * form fields and attachments. Open picks the source for the file, and later calls branch on
 * impl->pdf and impl->xps, where neither is set for an image. Page calls go through NeedPage
 * first, which rejects bad numbers and loads the rest of a lazily opened PDF when needed. Words
 * are cached for each page until ReleasePage drops them.
 */
#include "sources/document/C_Document.h"

#include "convert/model/C_FixedPosSize_Document.h"
#include "convert/model/C_Minimal_4_Conversion_PageTreeNode_or_Page.h"
#include "convert/model/IConversionSource.h"
#include "pdf/reader/IPasswordPrompt.h"
#include "pdf/render/draw/C_PDF_ConversionSource.h"
#include "pdf/render/draw/RenderPdfPage.h"
#include "sources/document/DocumentForms.h"
#include "sources/document/DocumentNavigation.h"
#include "sources/document/DocumentWords.h"
#include "sources/document/OpenConversionSource.h"
#include "sources/document/XpsDocumentNavigation.h"
#include "sources/xps/C_XPS_ConversionSource.h"

#include <map>
#include <stdexcept>
#include <string>
#include <utility>

namespace Vantrel::QST {

namespace {

// The caller's password callback behind the reader's prompt.
class PasswordCallbackPrompt final : public IPasswordPrompt {
  public:
    explicit PasswordCallbackPrompt(std::function<std::optional<std::string>()> ask)
        : ask(std::move(ask)) {}
    [[nodiscard]] std::optional<std::string> AskPassword() override {
        // An empty std::function would throw when called, so a missing callback answers as if no
        // password was given.
        return ask ? ask() : std::nullopt;
    }

  private:
    std::function<std::optional<std::string>()> ask;
};

// The drawing's bounds: 0.72 dpi to the 10000 dpi the renderer accepts.
constexpr double kMinScale = 0.01;
// About 138.9, since a scale of 1 is 72 dpi.
constexpr double kMaxScale = 10000.0 / kPointsPerInch;

DocumentKind KindOf(ConversionSourceKind kind) {
    switch (kind) {
    case ConversionSourceKind::Xps:
        return DocumentKind::Xps;
    case ConversionSourceKind::Image:
        return DocumentKind::Image;
    case ConversionSourceKind::Pdf:
        // Leaves the switch for the return below, which also covers a value outside the
        // enumeration.
        break;
    }
    return DocumentKind::Pdf;
}

} // namespace

// The navigation object is built from the source, so source is declared before it and outlives it
// on destruction. pdf owns nothing; it points into source and is null for the other kinds.
struct C_Document::S_Impl {
    DocumentKind kind = DocumentKind::Pdf;
    std::unique_ptr<IConversionSource> source;
    C_PDF_ConversionSource* pdf = nullptr;        // the source, when it reads a PDF file
    std::unique_ptr<C_XpsDocumentNavigation> xps; // when it reads an XPS package
    std::map<std::int32_t, std::vector<S_DocumentWord>> words;

    // Throws std::out_of_range for a page the document does not have; reads the whole page
    // tree of a lazily opened PDF file the first time a page other than the first is asked for.
    void NeedPage(std::int32_t pageNumber) {
        if (pageNumber < 1 || pageNumber > source->PageCount()) {
            throw std::out_of_range("page " + std::to_string(pageNumber) + " does not exist");
        }
        if (pdf != nullptr && pageNumber > 1) {
            NeedWholeTree();
        }
    }
    void NeedWholeTree() {
        // Only a lazy tree is reloaded, so calling this again on a fully read document costs just
        // the checks.
        if (pdf != nullptr && pdf->Document().PageTree() != nullptr &&
            pdf->Document().PageTree()->Lazy()) {
            pdf->Document().ReloadPageTree(nullptr);
        }
    }
};

C_Document::C_Document(std::unique_ptr<S_Impl> opened) : impl(std::move(opened)) {}

C_Document::~C_Document() = default;

std::unique_ptr<C_Document> C_Document::Open(const std::filesystem::path& file,
                                             const S_DocumentOpenOptions& options) {
    auto impl = std::make_unique<S_Impl>();
    impl->kind = KindOf(ConversionSourceKindOf(file));
    // The prompt lives on this stack frame, so the pointer handed to the source is good only until
    // Open returns.
    PasswordCallbackPrompt prompt(options.askPassword);
    impl->source =
        OpenConversionSource(file, {.passwordPrompt = options.askPassword ? &prompt : nullptr,
                                    .lazyPageTree = options.lazyPageTree});
    // The casts look at the source that was really opened, and at most one of them succeeds. An
    // image leaves both unset, and the methods below then return empty results.
    impl->pdf = dynamic_cast<C_PDF_ConversionSource*>(impl->source.get());
    if (auto* xps = dynamic_cast<C_XPS_ConversionSource*>(impl->source.get())) {
        impl->xps = std::make_unique<C_XpsDocumentNavigation>(*xps);
    }
    return std::unique_ptr<C_Document>(new C_Document(std::move(impl)));
}

DocumentKind C_Document::Kind() const {
    return impl->kind;
}

std::int32_t C_Document::PageCount() {
    return impl->source->PageCount();
}

std::optional<S_DocumentPageSize> C_Document::PageSize(std::int32_t pageNumber) {
    // A page number outside the document throws here, while a page missing from the tree gives
    // nullopt further down.
    impl->NeedPage(pageNumber);
    const C_Minimal_4_Conversion_PageTreeNode_or_Page* page =
        impl->source->Document().GetPage(pageNumber, 0);
    if (page == nullptr) {
        return std::nullopt;
    }
    const C_PageGeometry geometry = C_PageGeometry::Of(page);
    return S_DocumentPageSize{geometry.DisplayWidthPt(), geometry.DisplayHeightPt(),
                              geometry.Rotation()};
}

std::optional<Platform::Gfx::DeviceContext>
C_Document::DrawPage(std::int32_t pageNumber, double scale, const CancelPoll& cancel) {
    impl->NeedPage(pageNumber);
    // Written as a negated range so that NaN, which fails both comparisons, is refused as well.
    if (!(scale >= kMinScale && scale <= kMaxScale)) {
        throw std::runtime_error("scale out of range");
    }
    // For XPS and images this is the only poll, because RenderPage takes no cancel callback; a PDF
    // page also gets it while drawing. The arguments are checked before it, so a bad scale throws
    // even when the call is already cancelled.
    if (cancel && cancel()) {
        return std::nullopt;
    }
    const double dpi = scale * kPointsPerInch;
    std::unique_ptr<DeviceContext> drawn =
        impl->pdf != nullptr
            ? RenderPdfPage(impl->pdf->Draw(), pageNumber, dpi, PageText::Drawn, cancel,
                            /*recordsContent=*/false)
            : impl->source->RenderPage(pageNumber, dpi);
    // No drawing gives the same nullopt as the early cancel, so a caller that needs to know the
    // cause has to ask its own cancel state.
    if (drawn == nullptr) {
        return std::nullopt;
    }
    return Platform::Gfx::DeviceContext(std::move(*drawn));
}

const std::vector<S_DocumentWord>& C_Document::Words(std::int32_t pageNumber) {
    impl->NeedPage(pageNumber);
    // A page without words is cached too, as an empty list, and is not read again.
    const auto found = impl->words.find(pageNumber);
    if (found != impl->words.end()) {
        return found->second;
    }
    std::vector<S_DocumentWord> words;
    // Kept apart from words because an empty list is a valid result and must not pass for a failed
    // read.
    bool read = false;
    if (impl->pdf != nullptr) {
        // A PDF page is drawn for its text alone, and nothing of the drawing is kept but the
        // words: a search through a long document holds no drawn pages.
        read = impl->pdf->ReadPageText(
            pageNumber, [&](S_FixedPosSize_PageContent& content) { words = WordsOfPage(content); });
    } else if (const S_FixedPosSize_PageContent* content =
                   impl->source->DrawPageForConversion(pageNumber)) {
        words = WordsOfPage(*content);
        read = true;
    }
    if (!read) {
        // Nothing has been cached at this point, so a later call tries the page again.
        throw std::runtime_error("page " + std::to_string(pageNumber) + " cannot be read");
    }
    // Map nodes do not move when other pages are added, so the returned reference stays valid
    // until ReleasePage is called for this page or the document is destroyed.
    return impl->words.emplace(pageNumber, std::move(words)).first->second;
}

std::optional<std::size_t> C_Document::WordAt(std::int32_t pageNumber, S_PagePoint point) {
    // The QST:: prefix is needed: inside the class the plain name finds this member and hides the
    // free function that does the search.
    return QST::WordAt(Words(pageNumber), point);
}

std::vector<std::size_t> C_Document::WordsIn(std::int32_t pageNumber, S_PageRect rect) {
    return QST::WordsIn(Words(pageNumber), rect);
}

std::vector<S_DocumentOutlineEntry> C_Document::Outline() {
    if (impl->xps) {
        return impl->xps->Outline();
    }
    if (impl->pdf == nullptr) {
        return {};
    }
    // Outline entries can lead to any page and no page number is checked here, so the whole tree
    // is loaded first.
    impl->NeedWholeTree();
    return ReadDocumentOutline(impl->pdf->Document());
}

std::vector<S_DocumentLink> C_Document::Links(std::int32_t pageNumber) {
    impl->NeedPage(pageNumber);
    if (impl->xps) {
        return impl->xps->Links(pageNumber);
    }
    if (impl->pdf == nullptr) {
        return {};
    }
    // NeedPage leaves the tree lazy for page 1, yet a link on page 1 may lead to a later page.
    impl->NeedWholeTree();
    return ReadDocumentLinks(impl->pdf->Document(), pageNumber);
}

std::vector<S_DocumentFormWidget> C_Document::FormWidgets(std::int32_t pageNumber) {
    impl->NeedPage(pageNumber);
    if (impl->pdf == nullptr) {
        return {};
    }
    // Needed for page 1 as well, for which NeedPage loads nothing more.
    impl->NeedWholeTree();
    return ReadDocumentFormWidgets(impl->pdf->Document(), pageNumber);
}

// References obtained from Words for this page dangle afterwards. Releasing a page whose words
// were never read does no harm, and the next call to Words reads the page again.
void C_Document::ReleasePage(std::int32_t pageNumber) {
    impl->NeedPage(pageNumber);
    impl->words.erase(pageNumber);
    impl->source->ReleasePageAndRecord(pageNumber);
}

std::vector<S_DocumentAttachment> C_Document::Attachments() {
    return impl->pdf != nullptr ? ReadDocumentAttachments(impl->pdf->Document())
                                : std::vector<S_DocumentAttachment>{};
}

std::vector<std::uint8_t> C_Document::AttachmentData(std::size_t index) {
    // Attachments gives an empty list for these kinds, but asking for the data of one is an error,
    // since no index can be valid. For a PDF the read is given kMaxAttachmentBytes as its limit.
    if (impl->pdf == nullptr) {
        throw std::runtime_error("the document holds no attachments");
    }
    return ReadDocumentAttachmentData(impl->pdf->Document(), index, kMaxAttachmentBytes);
}

// The document keeps ownership, so the reference must not be used after the document is gone.
IConversionSource& C_Document::Source() {
    return *impl->source;
}

} // namespace Vantrel::QST
