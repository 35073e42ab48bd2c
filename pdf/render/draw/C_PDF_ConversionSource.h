#pragma once

#include "convert/model/IConversionSource.h"
#include "pdf/reader/C_PDF_Document.h"
#include "pdf/render/C_PDF_Creator.h"

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace Vantrel::QST {

class C_PDF_Draw;

// A PDF file opened for conversion: the document (given a font table for the glyph sink to
// number fonts in when it has none), the creator that parses each page and keeps its content,
// and the draw. Owns all three. The document is marked an image document (its picture pages
// read by OCR) from the kinds of its first pages as they are drawn for conversion: the first
// time a drawn page shows pictures and nothing else, the first pages not drawn yet are drawn in
// their order and kept, and each is handed out, drawn once, when it is asked for. A document
// without such a page is never sampled (its pages without text are blank as drawn). One thread; the
// reader's exceptions pass through every page operation (a page drawn ahead that fails is drawn
// again, and fails, when asked for).
class C_PDF_ConversionSource final : public IConversionSource {
  public:
    // How the file is opened: the password tried first, the prompt asked when it does not fit
    // (null: unattended, none is asked) and whether the page tree is read lazily (page 1 only;
    // the first request for another page reads the whole tree).
    struct S_OpenSettings {
        IPasswordPrompt* passwordPrompt = nullptr;
        bool lazyPageTree = false;
        std::u16string password = {};
    };

    // Opens the file; throws std::runtime_error when it cannot be opened, C_PDF_Exception for
    // a password not given or an unsupported encryption. The prompt is borrowed for the open.
    explicit C_PDF_ConversionSource(const std::filesystem::path& file,
                                    const S_OpenSettings& settings);
    explicit C_PDF_ConversionSource(const std::filesystem::path& file)
        : C_PDF_ConversionSource(file, S_OpenSettings{}) {}
    ~C_PDF_ConversionSource() override;
    C_PDF_ConversionSource(const C_PDF_ConversionSource&) = delete;
    C_PDF_ConversionSource& operator=(const C_PDF_ConversionSource&) = delete;

    [[nodiscard]] C_PDF_Document& Document() override { return document; }
    [[nodiscard]] C_PDF_Creator& Creator() { return *creator; }
    [[nodiscard]] C_PDF_Draw& Draw() { return *draw; }

    [[nodiscard]] S_FixedPosSize_PageContent*
    DrawPageForConversion(std::int32_t pageNumber) override;
    void ReleasePage(std::int32_t pageNumber) override;
    // Hands `use` the page's content for its text items: the content a conversion filled
    // when the page was drawn for conversion already, else a drawing for its text alone
    // (DrawPageTextAlone), freed when `use` returns, with what that drawing parsed and captured
    // for the page given back (the parsed page when it was not parsed before, the page record's
    // capture when it held none), so that reading a long document's text keeps nothing of the
    // pages behind it. False, `use` not called, when the page does not exist or its content
    // cannot be read. The document's kind is never sampled here.
    bool ReadPageText(std::int32_t pageNumber,
                      const std::function<void(S_FixedPosSize_PageContent&)>& use);
    void ReleasePageAndRecord(std::int32_t pageNumber) override;
    [[nodiscard]] std::unique_ptr<DeviceContext> RenderPage(std::int32_t pageNumber,
                                                            double dpi) override;
    [[nodiscard]] std::unique_ptr<DeviceContext> RenderPageWithoutText(std::int32_t pageNumber,
                                                                       double dpi) override;
    [[nodiscard]] std::unique_ptr<DeviceContext>
    RenderPageWithoutTextOrPictures(std::int32_t pageNumber, double dpi) override;

  private:
    [[nodiscard]] S_FixedPosSize_PageContent* DrawAndNoteKind(std::int32_t pageNumber);
    [[nodiscard]] S_FixedPosSize_PageContent* TakeDrawnAhead(std::int32_t pageNumber);
    void SamplePageKinds();
    [[nodiscard]] std::uint8_t KindForSample(std::int32_t pageNumber);

    static constexpr auto kSampledPages = static_cast<std::size_t>(C_PDF_Creator::kSampledPages);

    C_PDF_Document document;
    std::unique_ptr<C_PDF_Creator> creator;
    std::unique_ptr<C_PDF_Draw> draw;
    // The kinds of the first pages once drawn for conversion (0 for a page that cannot be read).
    std::array<std::optional<std::uint8_t>, kSampledPages> drawnKinds{};
    // Pages the sample drew before they were asked for, still held by the creator.
    std::array<bool, kSampledPages> drawnAhead{};
    bool kindsSampled = false;
};

} // namespace Vantrel::QST
