/*
 * Builds the PowerPoint or Publisher output of a run as a model in memory and writes it out at the
 * end. The constructor creates one of the two models, and the page methods for that kind add a
 * page, make it current and clear what belonged to the page before. Finish then picks the format:
 * a publication goes out as ODG, a presentation as ODP, or as PPTX when the target's extension
 * asks for it. PPTX is made by saving a temporary ODP and letting LibreOffice convert it.
 */
#include "writers/document/OfficeDocumentRun.h"

#include "common/MessageCatalogue.h"
#include "common/TempFolder.h"
#include "platform/office/OfficeDrawingWriter.h"
#include "platform/office/WordDocument.h"
#include "platform/text/Utf.h"
#include "writers/document/KeepBesideTarget.h"
#include "writers/document/S_LayoutWriterRequest.h"

#include <algorithm>
#include <system_error>

namespace Vantrel::QST {

namespace {

using Platform::Office::C_PresentationModel;
using Platform::Office::C_PublicationModel;

constexpr std::uint32_t kCannotAddSlideMessage = 72;
// Orientations of the page set-up.
constexpr std::int32_t kLandscape = 1;
constexpr std::int32_t kPortrait = 2;

// Changes ASCII letters alone, whatever the locale; 32 is the distance between the cases, as from
// 'P' (80) to 'p' (112).
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
    return text;
}

void Succeed(bool cancelled, S_LayoutWriterResult& result) {
    result.status = cancelled ? S_LayoutWriterResult::Status::Cancelled
                              : S_LayoutWriterResult::Status::Succeeded;
}

void Fail(S_LayoutWriterResult& result, std::string message) {
    result.status = S_LayoutWriterResult::Status::Failed;
    result.message = std::move(message);
}

} // namespace

std::string CannotAddSlideMessage() {
    return Platform::Utf16ToUtf8(Common::GetMessageText(kCannotAddSlideMessage));
}

// PowerPoint wins when both modes are set, and publisherMode is then stored as 0. The other
// model's pointer stays null, so the slide method may be called just in PowerPoint mode and the
// publisher methods just outside it.
C_OfficeRunOutput::C_OfficeRunOutput(std::int32_t powerPointMode,
                                     std::int32_t publisherMode,
                                     const Platform::Office::S_OfficeModelLimits& limits)
    : publisherMode(powerPointMode != 0 ? 0 : publisherMode) {
    if (powerPointMode != 0) {
        presentation = std::make_unique<C_PresentationModel>(limits);
        presentation->visible = true;
    } else {
        publication = std::make_unique<C_PublicationModel>(limits);
    }
}

bool C_OfficeRunOutput::AddPowerPointSlide(std::int32_t pageWidth, std::int32_t pageHeight) {
    if (presentation->AddSlide(slideCount + 1, C_PresentationModel::kBlankLayout) == nullptr) {
        presentation->visible = true;
        return false;
    }
    // Counted after the slide exists, so a refused slide leaves the count right for the next call.
    // Slide numbers start at 1, which makes the count the new slide's number too.
    ++slideCount;
    // The first page sets the slide size; a later page larger than it widens or heightens the
    // slides, whose size they all share, so that no page's text falls off its slide.
    const std::int32_t width =
        slideCount == 1
            ? pageWidth
            : std::max(pageWidth, static_cast<std::int32_t>(presentation->SlideWidthPt()));
    // A first page of 612 by 792 followed by one of 792 by 612 gives slides of 792 by 792. The
    // orientation is taken from this combined size, and equal sides count as landscape.
    const std::int32_t height =
        slideCount == 1
            ? pageHeight
            : std::max(pageHeight, static_cast<std::int32_t>(presentation->SlideHeightPt()));
    presentation->SetSlideHeight(height);
    presentation->SetSlideWidth(width);
    (void)presentation->SetSlideOrientation(width < height ? kPortrait : kLandscape);
    page = presentation->Item(slideCount);
    // The range pointed into a text box of the previous slide; clearing it keeps text from going
    // there.
    standardRange = nullptr;
    return page != nullptr;
}

bool C_OfficeRunOutput::AddPublisherPage(std::int32_t pageWidth, std::int32_t pageHeight) {
    // Nothing is added for the first page: the publication's page 1 is used as it is. From the
    // second page on, a page is added before it is looked up.
    if (publisherPageCount > 0 && !publication->AddPages(1, publisherPageCount)) {
        return false;
    }
    ++publisherPageCount;
    page = publication->Item(publisherPageCount);
    if (page == nullptr) {
        return false;
    }
    publication->SetPageHeight(pageHeight);
    publication->SetPageWidth(pageWidth);
    // The text range, the paragraph count and the flow position describe one page, so they start
    // afresh here. An early return above leaves them as they were.
    standardRange = nullptr;
    publisherParagraphCount = 0;
    standardFlowPt = 0.0;
    return true;
}

bool C_OfficeRunOutput::AddPublisherStandardTextBox(std::int32_t pageWidth,
                                                    std::int32_t pageHeight,
                                                    double leftMarginPt,
                                                    double topMarginPt) {
    // The box starts at the page's corner and is smaller by one margin each way, with fractions
    // cut off: 612 less 72.5 gives 539. A margin as large as the page would give 0 or less, so the
    // size is held at 1 or more below.
    const auto width = static_cast<std::int32_t>(pageWidth - leftMarginPt);
    const auto height = static_cast<std::int32_t>(pageHeight - topMarginPt);
    Platform::Office::S_OfficeTextBox* box =
        page->AddTextBox({0.0, 0.0, static_cast<double>(std::max(width, 1)),
                          static_cast<double>(std::max(height, 1))});
    if (box == nullptr) {
        return false;
    }
    box->marginLeftPt = box->marginRightPt = box->marginTopPt = box->marginBottomPt = 0.0;
    // Its lines end with their own breaks (WriteOfficeTextBlock).
    box->wordWrap = false;
    // Points into the box, which the page holds; it serves until the next page clears it. The
    // caller must have added a page first, since page is used unchecked.
    standardRange = &box->text;
    return true;
}

void C_OfficeRunOutput::Finish(const S_LayoutWriterRequest& request,
                               bool cancelled,
                               S_LayoutWriterResult& result) const {
    // Lower-cased so that ".PPTX" is recognised as well.
    const std::string extension = Lower(request.outputPath.extension().string());
    if (presentation != nullptr && extension == ".pptx") {
        FinishPowerPoint(request, result);
        // FinishPowerPoint reports failure through the message, so an empty one stands for
        // success. The result therefore has to arrive here with no message in it.
        if (result.message.empty()) {
            Succeed(cancelled, result);
        }
        return;
    }
    // Any extension other than .pptx gets the presentation as ODP, and a publication is written as
    // ODG whatever its extension.
    const Platform::Office::S_OfficeResult written =
        presentation != nullptr ? WritePresentationOdp(*presentation, request.outputPath)
                                : WritePublicationOdg(*publication, request.outputPath);
    if (!written) {
        Fail(result, written.message);
        return;
    }
    Succeed(cancelled, result);
}

void C_OfficeRunOutput::FinishPowerPoint(const S_LayoutWriterRequest& request,
                                         S_LayoutWriterResult& result) const {
    const std::filesystem::path odp = Common::MakeTempFile("odp");
    const Platform::Office::S_OfficeResult written = WritePresentationOdp(*presentation, odp);
    if (!written) {
        std::error_code ignored;
        // The overload with an error code doesn't throw, so trouble in removing the temporary file
        // can't displace the failure being reported.
        std::filesystem::remove(odp, ignored);
        Fail(result, written.message);
        return;
    }
    // A copy, because the request is const and the work folder may need filling in.
    Platform::Office::S_OfficeSettings office = request.office;
    if (office.workFolder.empty()) {
        office.workFolder = Common::GetTempFolder();
    }
    const Platform::Office::S_WordProbe probe = Platform::Office::ProbeWord(office);
    const Platform::Office::S_OfficeResult saved =
        probe.present
            ? SavePresentationAsPptx(office, odp, request.outputPath)
            : Platform::Office::S_OfficeResult{
                  "saving PPTX needs LibreOffice, and it is not available (" + probe.message + ")",
                  {}};
    if (!saved) {
        // The finished ODP is handed to KeepBesideTarget rather than deleted, so the pages
        // converted so far aren't lost when the PPTX can't be made; the message tells the user
        // where it is.
        const std::filesystem::path kept = KeepBesideTarget(odp, request.outputPath, ".odp");
        Fail(result, request.outputPath.string() + " was not written: " + saved.message +
                         ". The presentation is kept as OpenDocument at " + kept.string());
        return;
    }
    std::error_code ignored;
    std::filesystem::remove(odp, ignored);
}

} // namespace Vantrel::QST
