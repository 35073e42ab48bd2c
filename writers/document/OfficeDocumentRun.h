#pragma once

#include "platform/office/C_PresentationModel.h"
#include "platform/office/C_PublicationModel.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Vantrel::QST {

struct S_LayoutWriterRequest;
struct S_LayoutWriterResult;

// The presentation or publication of a PowerPoint or Publisher run of the layout writer: the
// application's model (started with the run), the current slide or page, the "Standard" mode's
// text box of the page, and the finishing steps that save it: a presentation as ODP, or as PPTX
// through LibreOffice; a publication as ODG. Every page's step that the model refuses (its
// bounds) fails the run with the application's message. One thread; throws only what the
// model throws (std::bad_alloc).
class C_OfficeRunOutput {
  public:
    // A presentation for powerPointMode 2, else a publication (publisherMode 1 to 3).
    C_OfficeRunOutput(std::int32_t powerPointMode,
                      std::int32_t publisherMode,
                      const Platform::Office::S_OfficeModelLimits& limits);

    [[nodiscard]] bool PowerPoint() const { return presentation != nullptr; }
    [[nodiscard]] std::int32_t PublisherMode() const { return publisherMode; }

    // A blank slide at the end; the first slide sets the slide size and orientation from the
    // page (points), a later larger page grows it. False: message 72 "Cannot add slide!".
    [[nodiscard]] bool AddPowerPointSlide(std::int32_t pageWidth, std::int32_t pageHeight);
    // The next publication page (the publication's first page for the first), with the page's
    // size. False when the publication holds its most pages.
    [[nodiscard]] bool AddPublisherPage(std::int32_t pageWidth, std::int32_t pageHeight);
    // The "Standard" mode's text box over the page: at 0, 0, the page's size less the left
    // and top margins, without inner margins. False when the page refused it.
    [[nodiscard]] bool AddPublisherStandardTextBox(std::int32_t pageWidth,
                                                   std::int32_t pageHeight,
                                                   double leftMarginPt,
                                                   double topMarginPt);

    // The current slide or page; the "Standard" text box's range (null outside that mode).
    [[nodiscard]] Platform::Office::C_OfficePage& Page() { return *page; }
    [[nodiscard]] Platform::Office::C_OfficeTextRange* StandardRange() { return standardRange; }
    // Paragraphs added to the "Standard" range on the current page, and how far down the page
    // (points) its text reaches.
    std::int32_t publisherParagraphCount = 0;
    double standardFlowPt = 0.0;
    // The font of the last run inserted.
    std::int32_t currentRunFont = 0;

    // FinishPowerPoint / FinishPublisher: saves to the request's output path by its extension
    // (".pptx" through LibreOffice, keeping the ODP beside the target when that fails; ".odp";
    // ".odg") and sets the result.
    void Finish(const S_LayoutWriterRequest& request,
                bool cancelled,
                S_LayoutWriterResult& result) const;

  private:
    void FinishPowerPoint(const S_LayoutWriterRequest& request, S_LayoutWriterResult& result) const;

    std::unique_ptr<Platform::Office::C_PresentationModel> presentation;
    std::unique_ptr<Platform::Office::C_PublicationModel> publication;
    std::int32_t publisherMode = 0;
    std::int32_t slideCount = 0;
    std::int32_t publisherPageCount = 0;
    Platform::Office::C_OfficePage* page = nullptr;
    Platform::Office::C_OfficeTextRange* standardRange = nullptr;
};

// The message of a slide that cannot be added (72, "Cannot add slide!").
[[nodiscard]] std::string CannotAddSlideMessage();

} // namespace Vantrel::QST
