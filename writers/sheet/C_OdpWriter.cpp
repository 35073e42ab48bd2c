/*
 * Converts the requested pages of a document into the slides of an OpenDocument presentation,
 * doing all the work inside the constructor. Each page is drawn, analysed and put in reading
 * order, then written as a background picture, picture frames and text frames before it is
 * released. Pictures go into the package at once, while styles and slide bodies grow in two
 * strings that the style and frame writers share by reference. Finish joins these strings into the
 * content part after the last slide. Problems with a single page become warnings or are passed
 * over, and a failed package ends in a message.
 */
#include "writers/sheet/C_OdpWriter.h"

#include "common/MessageCatalogue.h"
#include "convert/layout/AnalysePage.h"
#include "convert/layout/BuildReadingGrid.h"
#include "convert/measure/C_TextMeasure.h"
#include "convert/model/C_FixedPosSize_Document.h"
#include "convert/model/C_Minimal_4_Conversion_PageTreeNode_or_Page.h"
#include "convert/model/ConversionSwitches.h"
#include "convert/model/IConversionSource.h"
#include "convert/model/IProgressSink.h"
#include "convert/model/PageGeometry.h"
#include "convert/model/RequestedPageList.h"
#include "convert/model/S_FixedPosSize_PageContent.h"
#include "convert/model/S_FixedPosSize_TextItem.h"
#include "convert/model/ScopedSwitch.h"
#include "convert/model/SelectWholePage.h"
#include "pdf/reader/S_PDF_Limits.h"
#include "pdf/render/images/EncodeItemPicture.h"
#include "platform/fonts/FontconfigCatalog.h"
#include "platform/text/Utf.h"
#include "platform/zip/OdfPackageWriter.h"
#include "writers/sheet/C_OdpTextFrames.h"
#include "writers/sheet/C_OdpTextStyles.h"
#include "writers/sheet/OdpLengths.h"
#include "writers/sheet/OdpPackageXml.h"
#include "writers/sheet/OdpSlideBackground.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace Vantrel::QST {

namespace {

// Progress is set only between pages, so the position moves four at a time: three pages give a
// range of 0 to 12 and the positions 0, 4, 8 and 12.
constexpr std::int32_t kStepsPerPage = 4;
constexpr std::uint32_t kCannotWriteMessage = 65;
constexpr std::string_view kMimeType = "application/vnd.oasis.opendocument.presentation";
// Pictures are numbered across the presentation from this number on.
constexpr std::int64_t kFirstPictureNumber = 1'000'000'000;

std::string Int(std::int64_t value) {
    return std::to_string(value);
}

// Puts the path in place of the first "%s" by plain text replacement, so percent signs in a path
// have no effect. A text without the mark stands as it is, and a reason, if there is one, follows
// in brackets.
std::string CannotWriteMessage(const std::filesystem::path& file, const std::string& why) {
    std::string text = Platform::Utf16ToUtf8(Common::GetMessageText(kCannotWriteMessage));
    if (const std::size_t at = text.find("%s"); at != std::string::npos) {
        text.replace(at, 2, file.string());
    }
    return why.empty() ? text : text + " (" + why + ")";
}

S_OdpSlideSize SizeOf(const S_PageExtent& extent) {
    return {static_cast<double>(extent.widthPt), static_cast<double>(extent.heightPt)};
}

} // namespace

class C_OdpWriter::C_Run {
  public:
    // The initialisers depend on the declaration order of the members: Catalog() reads `request`,
    // and `styles` and `frames` keep references to the two strings. The font table is dereferenced
    // here, so the caller must have checked that it exists.
    C_Run(IConversionSource& source, const S_OdpWriterRequest& request, S_OdpWriterResult& result)
        : source(source), document(source.Document()), request(request), result(result),
          package(request.outputPath, kMimeType), measure(*document.fontTable, Catalog()),
          styles(*document.fontTable, measure, NumberConventionsOf(document.options), styleText),
          frames(styles, body) {}

    void Execute();

  private:
    // Prefers the caller's catalog, which must then outlive the run. Otherwise it makes one that
    // the run owns.
    [[nodiscard]] const Platform::Fonts::FontCatalog& Catalog() {
        if (request.fontCatalog != nullptr) {
            return *request.fontCatalog;
        }
        ownCatalog = std::make_unique<Platform::Fonts::FontconfigCatalog>();
        return *ownCatalog;
    }
    [[nodiscard]] S_OdpSlideSize ComputeSlideSize(const std::vector<std::int32_t>& pages);
    void WriteSlide(std::int32_t pageNumber);
    [[nodiscard]] std::optional<std::int32_t> AddSlideBackground(std::int32_t pageNumber,
                                                                 const S_PageExtent& extent);
    void AddPictureFrame(C_Minimal_4_Conversion_PageTreeNode_or_Page* pageObject,
                         const S_FixedPosSize_TextItem& item);
    void WriteText(S_FixedPosSize_TextItem* first, std::size_t budget);
    void ReportMeasurement();
    void Finish();
    void Progress(std::int32_t position) const {
        if (request.progress != nullptr) {
            request.progress->SetPosition(position);
        }
    }

    IConversionSource& source;
    C_FixedPosSize_Document& document;
    const S_OdpWriterRequest& request;
    S_OdpWriterResult& result;
    Platform::Zip::OdfPackageWriter package;
    // Must stay declared before `measure`, whose initialiser fills it through Catalog(). Declared
    // later, it would be assigned before its own construction, and it would be destroyed while
    // `measure` still exists.
    std::unique_ptr<Platform::Fonts::FontCatalog> ownCatalog;
    C_TextMeasure measure;
    std::string styleText;
    std::string body;
    C_OdpTextStyles styles;
    C_OdpTextFrames frames;
    S_OdpSlideSize slideSize;
    std::vector<std::int32_t> backgroundPages;
    std::int64_t pictureCounter = 0;
    S_PDF_Limits imageLimits;
};

// Width and height are maximised separately, so the result may match no page: 595 x 842 and 842 x
// 595 give 842 x 842. An empty list returns the default size.
S_OdpSlideSize C_OdpWriter::C_Run::ComputeSlideSize(const std::vector<std::int32_t>& pages) {
    S_OdpSlideSize size;
    for (const std::int32_t page : pages) {
        const S_PageExtent extent = PageExtentOf(document.GetPage(page, 0));
        size.widthPt = std::max(size.widthPt, static_cast<double>(extent.widthPt));
        size.heightPt = std::max(size.heightPt, static_cast<double>(extent.heightPt));
    }
    return size;
}

std::optional<std::int32_t> C_OdpWriter::C_Run::AddSlideBackground(std::int32_t pageNumber,
                                                                   const S_PageExtent& extent) {
    std::string why;
    // A page that cannot be rendered still becomes a slide, without a background and with the
    // reason among the warnings.
    const std::optional<std::string> jpeg =
        RenderSlideBackground(source, pageNumber, extent, request.limits.backgroundLongSide, why);
    if (!jpeg) {
        result.warnings.push_back("page " + Int(pageNumber) + ": no background picture: " + why);
        return std::nullopt;
    }
    if (!package.AddFile(OdpBackgroundPictureName(pageNumber), *jpeg, "image/jpeg")) {
        return std::nullopt; // the package failed; Finish reports it
    }
    // Recorded only once the picture is in the package, because Finish passes this list to the
    // styles part, which should name no picture that was not added.
    backgroundPages.push_back(pageNumber);
    ++result.backgroundsWritten;
    return pageNumber;
}

void C_OdpWriter::C_Run::AddPictureFrame(C_Minimal_4_Conversion_PageTreeNode_or_Page* pageObject,
                                         const S_FixedPosSize_TextItem& item) {
    const std::optional<S_EncodedPicture> picture =
        EncodeItemPicture(pageObject, item, document.options.bDownsampleImages, imageLimits);
    // An item that yields no picture is skipped without a warning and uses up no number.
    if (!picture) {
        return;
    }
    const bool png = picture->format == S_EncodedPicture::Format::Png;
    const std::string name =
        "Pictures/" + Int(kFirstPictureNumber + pictureCounter) + (png ? ".png" : ".jpg");
    if (!package.AddFile(name, picture->bytes, png ? "image/png" : "image/jpeg")) {
        return;
    }
    // The number advances only after the file was added, so names run without gaps from
    // Pictures/1000000000 across all slides. The frame is written after this too, so the body
    // never refers to a picture that failed to be added.
    ++pictureCounter;
    ++result.picturesWritten;
    // The height runs from the item's top to its baseline. A reversed box is written with size 0
    // rather than a negative length; one 72 points wide comes out as 2.54 cm.
    body += "<draw:frame draw:style-name=\"gr1\" draw:layer=\"layout\" svg:width=\"" +
            CentimetresOf(std::max(static_cast<double>(item.right) - item.left, 0.0)) +
            "\" svg:height=\"" +
            CentimetresOf(std::max(static_cast<double>(item.baseline) - item.top, 0.0)) +
            "\" svg:x=\"" + CentimetresOf(item.left) + "\" svg:y=\"" + CentimetresOf(item.top) +
            "\" presentation:class=\"graphic\"><draw:image xlink:href=\"" + name +
            "\" xlink:type=\"simple\" xlink:show=\"embed\" xlink:actuate=\"onLoad\"/>"
            "</draw:frame>\n";
}

void C_OdpWriter::C_Run::WriteText(S_FixedPosSize_TextItem* first, std::size_t budget) {
    for (const S_FixedPosSize_TextItem* item = first; item != nullptr && budget > 0;
         item = item->next, --budget) {
        // Graphics are passed over because WriteSlide has already written them as picture frames.
        if (item->selected == 0 || item->isGraphic != 0) {
            continue;
        }
        if (item->textLine != 0) {
            // The paragraph's last item comes back, so the loop's own step goes on with the item
            // after it and no line is written twice.
            item = frames.AddParagraphFrame(*item, budget);
        } else {
            frames.AddItemFrame(*item);
        }
    }
}

void C_OdpWriter::C_Run::WriteSlide(std::int32_t pageNumber) {
    S_FixedPosSize_PageContent* content = source.DrawPageForConversion(pageNumber);
    C_Minimal_4_Conversion_PageTreeNode_or_Page* pageObject =
        document.GetPageWithResources(pageNumber, 0);
    const S_PageExtent extent = PageExtentOf(pageObject);
    // The list head is kept so that it can be put back at the end, whatever the steps below do to
    // it; ReleasePage then gets the page with the list it was drawn with.
    S_FixedPosSize_TextItem* ownItems = content != nullptr ? content->items : nullptr;
    S_FixedPosSize_TextItem* first = nullptr;
    if (content != nullptr) {
        // Selection comes first, since only selected items are written. The analysis forms the
        // paragraphs that WriteText turns into single frames, and the grid supplies the head of
        // the list that both loops follow.
        SelectWholePage(*content);
        AnalysePage(*content, pageNumber, &document);
        first = BuildReadingGrid(*content, &document);
    }
    // Slides are numbered by output order, not by page: pages 3 and 7 become "Slide 1" and "Slide
    // 2" with the styles dp1 and dp2, while their background pictures are named after the page
    // numbers.
    const std::int32_t slide = result.slidesWritten + 1;
    const std::optional<std::int32_t> background = AddSlideBackground(pageNumber, extent);
    styleText += OdpDrawingPageStyle(slide, background, SizeOf(extent), slideSize);
    body += "<draw:page draw:name=\"Slide " + Int(slide) + "\" draw:style-name=\"dp" + Int(slide) +
            "\" draw:master-page-name=\"Default\">\n<office:forms form:automatic-focus=\"false\" "
            "form:apply-design-mode=\"false\"/>\n";
    // Bounds both walks, so a list whose links form a loop cannot hang them. A page without
    // content gets 0 and becomes a slide with its background at most.
    const std::size_t budget = content != nullptr ? content->ItemCount() + 1 : 0;
    std::size_t left = budget;
    // Pictures are written before text because later frames are drawn over earlier ones.
    for (const S_FixedPosSize_TextItem* item = first; item != nullptr && left > 0;
         item = item->next, --left) {
        if (item->selected != 0 && item->isGraphic != 0) {
            AddPictureFrame(pageObject, *item);
        }
    }
    // The frame writer counts over the whole presentation, so only the difference belongs to this
    // slide.
    const std::int32_t framesBefore = frames.FramesWritten();
    WriteText(first, budget);
    result.textFramesWritten += frames.FramesWritten() - framesBefore;
    body += "</draw:page>\n";
    ++result.slidesWritten;
    // The page's items go with it; their measured widths must not outlive them.
    measure.ForgetItems();
    if (content != nullptr) {
        content->items = ownItems;
    }
}

void C_OdpWriter::C_Run::ReportMeasurement() {
    // The strings are moved out of the measurer's list, so this should run once, after the last
    // slide.
    for (std::string& warning : measure.MeasurementWarnings()) {
        result.warnings.push_back(std::move(warning));
    }
}

void C_OdpWriter::C_Run::Finish() {
    std::string content = BeginOdpContentXml();
    content.reserve(content.size() + styleText.size() + body.size() + 64);
    content += styleText;
    content += "</office:automatic-styles>\n";
    content += body;
    styleText.clear();
    body.clear();
    // The styles part has to wait until all slides are done, because it needs the full list of
    // background pages. Each later step runs only if the one before succeeded, so the message
    // carries the first failure.
    Platform::Zip::ZipResult status =
        package.AddXml("styles.xml", BuildOdpStylesXml(slideSize, backgroundPages));
    if (status) {
        status = package.AddXml("content.xml", content);
    }
    if (status) {
        status = package.Finish();
    }
    if (!status) {
        result.message = CannotWriteMessage(request.outputPath, status.message);
        return;
    }
    result.written = true;
}

void C_OdpWriter::C_Run::Execute() {
    // Rows are found as for a document, not a spreadsheet.
    const ScopedSwitch<std::uint8_t> documentRows(g_bSpreadsheetConversion, 0);
    const std::vector<std::int32_t> pages = RequestedPageList(request.pages, document.pageCount);
    if (request.progress != nullptr) {
        request.progress->SetRange(0, static_cast<std::int32_t>(pages.size()) * kStepsPerPage);
        request.progress->Show();
    }
    // The common size must be known before the first slide, because every slide's page style is
    // built from its own size and this one.
    slideSize = ComputeSlideSize(pages);
    // Assigning to the strings keeps the references held by `styles` and `frames` valid; what
    // those append lands after these openings.
    styleText = BeginOdpAutomaticStyles();
    body = "<office:body>\n<office:presentation>\n";
    for (std::size_t i = 0; i < pages.size(); ++i) {
        Progress(static_cast<std::int32_t>(i) * kStepsPerPage);
        // Checked between pages, so no slide is cut short, though the last one written may carry
        // the text past the limit. Picture bytes do not count. The slides finished so far still
        // make a complete presentation.
        if (body.size() + styleText.size() >= request.limits.maxBodyBytes) {
            result.warnings.push_back("pages from " + Int(pages[i]) +
                                      " left out: the presentation would pass its size limit");
            break;
        }
        WriteSlide(pages[i]);
        source.ReleasePage(pages[i]);
    }
    body += EndOdpContentBody();
    ReportMeasurement();
    Finish();
    Progress(static_cast<std::int32_t>(pages.size()) * kStepsPerPage);
}

C_OdpWriter::C_OdpWriter(IConversionSource& source, const S_OdpWriterRequest& request) {
    // C_Run dereferences the font table while it is being constructed, so its absence has to be
    // caught here; the caller then finds only the message.
    if (!source.Document().fontTable) {
        result.message = "the document has no font table";
        return;
    }
    C_Run run(source, request, result);
    run.Execute();
}

} // namespace Vantrel::QST
