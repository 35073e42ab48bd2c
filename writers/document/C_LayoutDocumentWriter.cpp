#include "writers/document/C_LayoutDocumentWriter.h"

#include "common/MessageCatalogue.h"
#include "convert/layout/BuildFlowLayout.h"
#include "convert/layout/ComputeTableBounds.h"
#include "convert/layout/ShouldRunOcr.h"
#include "convert/measure/C_TextMeasure.h"
#include "convert/model/C_FixedPosSize_Document.h"
#include "convert/model/C_Minimal_4_Conversion_PageTreeNode_or_Page.h"
#include "convert/model/ConversionSwitches.h"
#include "convert/model/IConversionSource.h"
#include "convert/model/IProgressSink.h"
#include "convert/model/OcrHook.h"
#include "convert/model/PageGeometry.h"
#include "convert/model/RequestedPageList.h"
#include "convert/model/S_FixedPosSize_PageContent.h"
#include "convert/model/S_PathRecord.h"
#include "convert/model/ScopedSwitch.h"
#include "pdf/reader/S_PDF_Limits.h"
#include "platform/fonts/FontconfigCatalog.h"
#include "platform/text/Utf.h"
#include "writers/document/AnchoredGraphics.h"
#include "writers/document/C_RtfDocumentFile.h"
#include "writers/document/C_RtfOutput.h"
#include "writers/document/C_RunFormatter.h"
#include "writers/document/C_VectorShapeWriter.h"
#include "writers/document/DetectUnderlines.h"
#include "writers/document/DxfDocumentRun.h"
#include "writers/document/GraphicTextShapes.h"
#include "writers/document/HeaderFooterBands.h"
#include "writers/document/LayoutWriterPages.h"
#include "writers/document/MarkZoneParagraphEnds.h"
#include "writers/document/OdtDocumentRun.h"
#include "writers/document/OdtPagePictures.h"
#include "writers/document/OfficeDocumentRun.h"
#include "writers/document/OfficePageWriter.h"
#include "writers/document/OverlapTest.h"
#include "writers/document/PagePictureMode.h"
#include "writers/document/PagePictures.h"
#include "writers/document/PlacedImage.h"
#include "writers/document/RtfDocumentFrame.h"
#include "writers/document/RunWordStep.h"
#include "writers/document/S_EmitterContext.h"
#include "writers/document/TextItemFields.h"
#include "writers/document/WriteFlowTextBlock.h"
#include "writers/document/WriteFrameBlock.h"
#include "writers/document/WriteZoneTextBlock.h"

#include <algorithm>
#include <cassert>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Vantrel::QST {

namespace {

// Progress steps per page.
constexpr std::int32_t kStepsPerPage = 4;
// The band below the top margin that a header takes.
constexpr double kHeaderBandPt = 12.0;

// Marks the paragraph ends inside every column of every column zone of the page; each column's
// items are gathered in one pass over the list.
void MarkZoneParagraphs(const S_FixedPosSize_PageContent& pageContent,
                        S_FixedPosSize_TextItem* first) {
    std::map<std::pair<std::int32_t, std::int32_t>, std::vector<S_FixedPosSize_TextItem*>> columns;
    std::size_t budget = pageContent.ItemCount() + 1;
    for (S_FixedPosSize_TextItem* u = first; u != nullptr && budget > 0; u = u->next, --budget) {
        if (u->section >= 1 && u->section <= pageContent.sectionCount && u->flowColumn >= 1) {
            columns[{u->section, u->flowColumn}].push_back(u);
        }
    }
    for (const auto& [key, items] : columns) {
        MarkZoneParagraphEnds(items);
    }
}

} // namespace

// The state of one run: the output, the run formatter and the measurer that live for the
// document, and the walk over the pages.
class C_LayoutDocumentWriter::C_Run {
  public:
    C_Run(IConversionSource& source,
          const S_LayoutWriterRequest& request,
          S_LayoutWriterResult& result)
        : source(source), document(source.Document()), request(request), result(result),
          catalog(request.fontCatalog), runs(*document.fontTable, rtf),
          measure(*document.fontTable, Catalog()) {
        if (request.odtOutput) {
            odt = std::make_unique<C_OdtRunOutput>(*document.fontTable, request.outputPath);
        } else if (request.powerPointMode != 0 || request.publisherMode != 0) {
            office = std::make_unique<C_OfficeRunOutput>(
                request.powerPointMode, request.publisherMode, request.limits.office);
        }
    }

    void Execute();
    [[nodiscard]] std::int32_t Stage() const { return stage; }

  private:
    const Platform::Fonts::FontCatalog& Catalog() {
        if (catalog == nullptr) {
            ownCatalog = std::make_unique<Platform::Fonts::FontconfigCatalog>();
            catalog = ownCatalog.get();
        }
        return *catalog;
    }
    // The emitters' context of a prepared page; `pageContent` is its content, or an empty one.
    [[nodiscard]] S_EmitterContext PageContext(const S_PreparedPage& page,
                                               S_FixedPosSize_PageContent& pageContent,
                                               std::int32_t pageNumber);
    void WritePage(std::int32_t pageNumber);
    [[nodiscard]] bool WriteOfficePage(std::int32_t pageNumber);
    void WritePageText(S_EmitterContext& context, S_FixedPosSize_TextItem* first);
    void WritePictures(S_EmitterContext& context,
                       std::int32_t pageNumber,
                       S_FixedPosSize_TextItem*& first);
    void WritePlacedImages(const S_EmitterContext& context,
                           C_Minimal_4_Conversion_PageTreeNode_or_Page* pageObject,
                           C_VectorShapeWriter* shapes);
    void WriteOdtPictures(const S_EmitterContext& context, std::int32_t pageNumber);
    void WarnMissingPictures(std::int32_t pageNumber, std::int32_t missing);
    void FinishPage(S_EmitterContext& context, const S_FixedPosSize_PageContent* content);
    // The Standard method: running text, header and footer bands (not the Frames method).
    [[nodiscard]] bool FlowMode() const { return !request.framesMode; }
    // Header and footer bands are taken out of the text for the RTF page's header and footer;
    // an OpenDocument text keeps them in the page's text where they stand.
    [[nodiscard]] bool BandsMode() const { return FlowMode() && odt == nullptr; }
    // Graphics may be anchored to paragraphs: in the Standard method's RTF.
    [[nodiscard]] bool AnchorMode() const { return FlowMode() && odt == nullptr; }
    void Progress(std::int32_t position) {
        if (request.progress != nullptr) {
            request.progress->SetPosition(position);
        }
    }

    IConversionSource& source;
    C_FixedPosSize_Document& document;
    const S_LayoutWriterRequest& request;
    S_LayoutWriterResult& result;
    const Platform::Fonts::FontCatalog* catalog;
    std::unique_ptr<Platform::Fonts::FontCatalog> ownCatalog;
    C_RtfOutput rtf;
    C_RunFormatter runs;
    C_TextMeasure measure;
    std::unique_ptr<C_RtfDocumentFile> file;
    // The OpenDocument text of an ODT run; null for RTF.
    std::unique_ptr<C_OdtRunOutput> odt;
    // The presentation or publication of a PowerPoint or Publisher run.
    std::unique_ptr<C_OfficeRunOutput> office;
    std::int32_t stage = 0;
    // Set while the run's last requested page is written.
    bool lastPage = false;
    // The number of the next picture shape (\shplid); grows through the run.
    std::int32_t shapeCounter = 1;
    // Bounds on decoding the pictures' images.
    S_PDF_Limits imageLimits;
    // The page's pictures and drawings anchored to its paragraphs, while its text is written.
    std::optional<C_AnchoredGraphics> anchored;
};

void C_LayoutDocumentWriter::C_Run::WritePageText(S_EmitterContext& context,
                                                  S_FixedPosSize_TextItem* first) {
    if (first == nullptr) {
        if (odt == nullptr) {
            rtf.Append("\\pard\\sb0\\sl-240");
            WriteRtfPageBookmark(rtf, context.currentPageNumber);
        }
        return;
    }
    if (BandsMode()) {
        WriteHeaderFooterBands(context, first);
    }
    std::size_t budget = context.pageContent.ItemCount() + 1;
    for (S_FixedPosSize_TextItem* v = first; v != nullptr && budget > 0; --budget) {
        // Placed pictures (graphic items) are not text: their step goes here, before the
        // block that follows them; until then they are passed over.
        if (anchored && anchored->BeforeItem(context, *v, budget)) {
            v = v->next;
            continue;
        }
        if (v->selected == 0 || v->isGraphic != 0 || v->empty != 0) {
            v = v->next;
            continue;
        }
        if (context.bookmarkItem == nullptr) {
            if (odt == nullptr) {
                WriteRtfPageBookmark(rtf, context.currentPageNumber);
            }
            context.bookmarkItem = v;
        }
        ComputeTableBounds(context.pageContent, *v);
        S_FixedPosSize_TextItem* last = nullptr;
        if (v->section != 0) {
            context.blockLine = FlowBlock(*v);
            last = WriteZoneTextBlock(context, *v);
        } else if (IsRunningTextLine(*v)) {
            context.blockLine = FlowBlock(*v);
            last = WriteFlowTextBlock(context, *v);
        } else {
            context.frameBlockNumber = FlowBlock(*v);
            last = WriteFrameBlock(context, *v);
        }
        // The drawings that the text has reached are flushed here, after every block.
        if (anchored) {
            anchored->AfterBlock(context);
        }
        v = last != nullptr ? last->next : nullptr;
    }
}

void C_LayoutDocumentWriter::C_Run::WritePictures(S_EmitterContext& context,
                                                  std::int32_t pageNumber,
                                                  S_FixedPosSize_TextItem*& first) {
    C_Minimal_4_Conversion_PageTreeNode_or_Page* pageObject = document.GetPage(pageNumber, 0);
    if (pageObject == nullptr) {
        return;
    }
    const ConversionOptions& options = document.options;
    const S_PagePictureDecision decision =
        DecidePagePictureMode(options, GraphicsCountsOf(*pageObject), context.ocrPage, false);
    S_FixedPosSize_PageContent& content = context.pageContent;
    // Lines under text become underlines of its characters, and are not drawn as well.
    // The flow layout's list holds the items the emitters write.
    std::vector<S_ConsumedLine> consumed =
        DetectUnderlines(*pageObject, first, content.ItemCount() + 1, *document.fontTable);
    std::optional<C_VectorShapeWriter> shapes;
    if (decision.vectorShapesMode) {
        shapes.emplace(rtf, pageObject->paths, std::move(consumed));
    }
    // The option's two copies: the pictures follow the first, the drawings the second.
    const bool anchorPictures = AnchorMode() && options.bAnchorGraphicsToPar;
    const bool anchorShapes = AnchorMode() && options.bAnchorGraphicsToParMirror && shapes;
    std::vector<S_PagePicture> kept;
    if (decision.pictureMode) {
        // Drawings not written as shapes go into the page's pictures.
        const std::vector<S_PictureRegion> regions = PictureRegionsOf(
            content.items, content.ItemCount() + 1, context.pageWidth, context.pageHeight,
            decision.vectorShapesMode ? std::vector<S_PictureRegion>{}
                                      : DrawingBoxesOf(*pageObject));
        if (anchorPictures) {
            kept =
                CutPagePictures(source, pageNumber, regions, context.pageWidth, context.pageHeight,
                                options.iResolution, S_RtfPicture::Format::Jpeg, true);
        } else {
            (void)WritePagePictures(rtf, source, pageNumber, regions, context.pageWidth,
                                    context.pageHeight, options.iResolution, shapeCounter);
        }
    } else if (anchorPictures) {
        first = MoveGraphicItemsAmongText(first, content.ItemCount() + 1);
        content.result = first;
    } else {
        WritePlacedImages(context, pageObject, shapes && !anchorShapes ? &*shapes : nullptr);
    }
    if (shapes && !anchorShapes) {
        shapes->WriteBefore(-1);
        shapes.reset();
    }
    if (anchorPictures || anchorShapes) {
        anchored.emplace(
            std::move(kept), anchorPictures && !decision.pictureMode, std::move(shapes),
            S_PlacedImages{rtf, pageObject, options.bDownsampleImages, imageLimits, shapeCounter});
    }
}

void C_LayoutDocumentWriter::C_Run::WritePlacedImages(
    const S_EmitterContext& context,
    C_Minimal_4_Conversion_PageTreeNode_or_Page* pageObject,
    C_VectorShapeWriter* shapes) {
    const S_FixedPosSize_PageContent& content = context.pageContent;
    std::size_t budget = content.ItemCount() + 1;
    S_PlacedImages images{rtf, pageObject, document.options.bDownsampleImages, imageLimits,
                          shapeCounter};
    for (const S_FixedPosSize_TextItem* item = content.items; item != nullptr && budget > 0;
         item = item->next, --budget) {
        if (item->isGraphic == 0 || item->selected == 0) {
            continue;
        }
        if (shapes != nullptr) {
            // The drawings painted before the picture go first.
            shapes->WriteBefore(item->zStamp);
        }
        WritePlacedImage(images, *item, std::nullopt);
    }
    WarnMissingPictures(context.currentPageNumber, images.missing);
}

void C_LayoutDocumentWriter::C_Run::WarnMissingPictures(std::int32_t pageNumber,
                                                        std::int32_t missing) {
    if (missing > 0) {
        result.warnings.push_back("page " + std::to_string(pageNumber) + ": " +
                                  std::to_string(missing) +
                                  " picture(s) left out, their images could not be read");
    }
}

void C_LayoutDocumentWriter::C_Run::WriteOdtPictures(const S_EmitterContext& context,
                                                     std::int32_t pageNumber) {
    C_Minimal_4_Conversion_PageTreeNode_or_Page* pageObject = document.GetPage(pageNumber, 0);
    if (pageObject == nullptr) {
        return;
    }
    const S_OdtPicturePage page{pageNumber, static_cast<double>(context.pageWidth),
                                static_cast<double>(context.pageHeight), context.ocrPage};
    WarnMissingPictures(pageNumber, WriteOdtPagePictures(odt->document, odt->package, source,
                                                         context.pageContent, *pageObject, page,
                                                         document.options, imageLimits));
}

void C_LayoutDocumentWriter::C_Run::FinishPage(S_EmitterContext& context,
                                               const S_FixedPosSize_PageContent* content) {
    if (anchored) {
        // What the text never reached goes at the end of the page's text.
        anchored->Finish(context);
        WarnMissingPictures(context.currentPageNumber, anchored->Missing());
        anchored.reset();
    }
    // Text the page drew turned is placed over the page, once its text is written.
    WriteGraphicTextShapes(context, content != nullptr ? content->items : nullptr);
    if (odt != nullptr) {
        odt->EndPage();
        // Every step of an ODT page writes the document; RTF left here is a step missed.
        assert(rtf.Length() == 0);
        rtf.Clear();
        return;
    }
    if (request.framesMode) {
        // A paragraph outside every frame: readers anchor the page's frames to the next
        // such paragraph, which must stand on this page, before the section break.
        rtf.Append("\\par\\pard");
    }
    EndRtfPage(rtf, false, lastPage && !context.zoneSectionOpen);
}

S_EmitterContext C_LayoutDocumentWriter::C_Run::PageContext(const S_PreparedPage& page,
                                                            S_FixedPosSize_PageContent& pageContent,
                                                            std::int32_t pageNumber) {
    S_EmitterContext context(rtf, runs, measure, *document.fontTable, document.options,
                             pageContent);
    // A page counts as read by OCR only where a reader was there to read it; without one it
    // keeps its picture.
    context.ocrPage =
        page.content != nullptr && OcrHookInstalled() && ShouldRunOcr(document, *page.content);
    context.currentPageNumber = pageNumber;
    context.pageWidth = page.extent.widthPt;
    context.pageHeight = page.extent.heightPt;
    return context;
}

void C_LayoutDocumentWriter::C_Run::WritePage(std::int32_t pageNumber) {
    const ConversionOptions& options = document.options;
    // The drawing records the page's strokes and fills for the drawing shapes, or for the
    // places of the page pictures that show the drawings (OpenDocument text, and pages drawn on
    // pixels without shapes).
    const S_PreparedPage page = PreparePageForWriting(
        source, pageNumber,
        odt != nullptr || options.bLinesToRTF || options.bSmartVectGr || options.bImagesToBkgrnd
            ? VectorPaths::Recorded
            : VectorPaths::Skipped);
    S_FixedPosSize_PageContent* content = page.content;
    const C_Minimal_4_Conversion_PageTreeNode_or_Page* pageObject = page.pageObject;
    const S_PageExtent extent = page.extent;
    S_FixedPosSize_PageContent empty(1.0, 1.0, 1.0, 1.0, 1.0, &document, 0, nullptr);
    S_FixedPosSize_PageContent& pageContent = content != nullptr ? *content : empty;
    runs.currentRunFont = 0;
    runs.inHyperlink = false;
    S_EmitterContext context = PageContext(page, pageContent, pageNumber);
    context.framesMode = request.framesMode;
    context.pageTop =
        options.WordPageMargins[2] +
        (BandsMode() && options.bHeader && options.iHeader >= 1 ? kHeaderBandPt : 0.0);
    if (odt != nullptr) {
        context.odt = &odt->document;
        context.odtRuns = &odt->runs;
        odt->StartPage(pageNumber, extent.widthPt, extent.heightPt, options.WordPageMargins);
    } else {
        WriteRtfLandscape(rtf, extent.widthPt, extent.heightPt);
    }
    S_FixedPosSize_TextItem* first =
        content != nullptr ? BuildFlowLayout(*content, pageObject, BandsMode()) : nullptr;
    if (odt == nullptr) {
        WriteRtfPageSize(rtf, extent.widthPt, extent.heightPt, FlowMode(), options);
    }
    if (content != nullptr && odt != nullptr) {
        WriteOdtPictures(context, pageNumber);
    } else if (content != nullptr) {
        WritePictures(context, pageNumber, first);
    }
    if (CountOverlappingPairs(first, pageContent.ItemCount() + 1) >= request.limits.overlapPairs) {
        result.warnings.push_back("page " + std::to_string(pageNumber) +
                                  ": text left out, its items lie on top of each other");
    } else {
        MarkZoneParagraphs(pageContent, first);
        WritePageText(context, first);
    }
    FinishPage(context, content);
}

bool C_LayoutDocumentWriter::C_Run::WriteOfficePage(std::int32_t pageNumber) {
    // The drawing records the page's strokes and fills: a page with drawings gets its page
    // picture.
    const S_PreparedPage page = PreparePageForWriting(source, pageNumber, VectorPaths::Recorded);
    S_FixedPosSize_PageContent* content = page.content;
    C_Minimal_4_Conversion_PageTreeNode_or_Page* pageObject = page.pageObject;
    const S_PageExtent extent = page.extent;
    S_FixedPosSize_PageContent empty(1.0, 1.0, 1.0, 1.0, 1.0, &document, 0, nullptr);
    S_FixedPosSize_PageContent& pageContent = content != nullptr ? *content : empty;
    const ConversionOptions& options = document.options;
    S_EmitterContext context = PageContext(page, pageContent, pageNumber);
    context.pageTop = options.WordPageMargins[2];
    const bool added = office->PowerPoint()
                           ? office->AddPowerPointSlide(extent.widthPt, extent.heightPt)
                           : office->AddPublisherPage(extent.widthPt, extent.heightPt);
    if (!added) {
        result.message = CannotAddSlideMessage();
        return false;
    }
    // The Object mode writes every item where it stands, without the flow layout.
    S_FixedPosSize_TextItem* first = content == nullptr ? nullptr
                                     : office->PublisherMode() == 1
                                         ? content->items
                                         : BuildFlowLayout(*content, pageObject, false);
    if (content != nullptr && pageObject != nullptr &&
        !AddOfficePagePicture(context, *office, source, *pageObject, options.iResolution)) {
        result.warnings.push_back("page " + std::to_string(pageNumber) +
                                  ": its picture could not be made");
    }
    if (CountOverlappingPairs(first, pageContent.ItemCount() + 1) >= request.limits.overlapPairs) {
        result.warnings.push_back("page " + std::to_string(pageNumber) +
                                  ": text left out, its items lie on top of each other");
    } else if (first != nullptr) {
        MarkZoneParagraphs(pageContent, first);
        if (const std::int32_t refused = WriteOfficePageText(context, *office, first);
            refused > 0) {
            result.warnings.push_back("page " + std::to_string(pageNumber) + ": " +
                                      std::to_string(refused) +
                                      " text item(s) left out, the document is at its size limit");
        }
    }
    return true;
}

void C_LayoutDocumentWriter::C_Run::Execute() {
    const std::vector<std::int32_t> pages = RequestedPageList(request.pages, document.pageCount);
    // An OpenDocument text keeps its body in memory; its pictures go to the package at once.
    file = std::make_unique<C_RtfDocumentFile>(odt == nullptr && office == nullptr &&
                                               static_cast<std::int64_t>(pages.size()) >=
                                                   request.limits.largeDocumentPages);
    if (request.progress != nullptr) {
        request.progress->SetRange(0, static_cast<std::int32_t>(pages.size()) * kStepsPerPage);
        request.progress->Show();
    }
    if (odt == nullptr && office == nullptr) {
        WriteRtfPreamble(rtf, document.options);
    }
    bool cancelled = false;
    for (std::size_t i = 0; i < pages.size() && !cancelled; ++i) {
        stage = pages[i];
        lastPage = i + 1 == pages.size();
        const auto base = static_cast<std::int32_t>(i) * kStepsPerPage;
        Progress(base);
        if (office != nullptr) {
            if (!WriteOfficePage(pages[i])) {
                return; // the slide or page could not be added: the run ends with its message
            }
        } else {
            WritePage(pages[i]);
        }
        Progress(base + 3);
        ++result.pagesWritten;
        cancelled = request.cancelRequested && request.cancelRequested();
        if (odt == nullptr && office == nullptr && !file->LargeDocument() &&
            rtf.Text().size() >= request.limits.bodyMemoryBytes) {
            file->StartBodyFile();
        }
        if (file->LargeDocument()) {
            file->AppendBody(rtf.Text());
            rtf.Clear();
        }
        measure.ForgetItems();
        source.ReleasePage(pages[i]);
    }
    stage = kLayoutRunAfterPages + (pages.empty() ? 0 : pages.back());
    if (office != nullptr) {
        // Text in fonts that could not be measured keeps its page widths; the run says so.
        for (std::string& warning : measure.MeasurementWarnings()) {
            result.warnings.push_back(std::move(warning));
        }
        office->Finish(request, cancelled, result);
        Progress(static_cast<std::int32_t>(pages.size()) * kStepsPerPage);
        return;
    }
    if (odt != nullptr) {
        odt->Finish(request, cancelled, result);
        Progress(static_cast<std::int32_t>(pages.size()) * kStepsPerPage);
        return;
    }
    rtf.Append(kRtfDocumentEnd);
    const std::string header = BuildRtfHeader(*document.fontTable, runs.UsedFontIds());
    Progress(static_cast<std::int32_t>(pages.size()) * kStepsPerPage);
    FinishRtfRun(*file, header, rtf.Text(), cancelled, request, result);
}

C_LayoutDocumentWriter::C_LayoutDocumentWriter(IConversionSource& source,
                                               const S_LayoutWriterRequest& request) {
    if (request.dxfKind != 0) {
        result = WriteDxfDocument(source, request);
        return;
    }
    const char* unavailable = nullptr;
    if ((request.powerPointMode != 0 && request.powerPointMode != 2) || request.publisherMode < 0 ||
        request.publisherMode > 3 || (request.powerPointMode != 0 && request.publisherMode != 0)) {
        unavailable = "a run is a presentation (PowerPoint mode 2) or a publication (Publisher "
                      "mode 1, 2 or 3), not both";
    } else if (request.rtfOnly && request.useTempRtf) {
        unavailable = "a temporary RTF is written only for the Word step";
    } else if (!source.Document().fontTable) {
        unavailable = "the document has no font table";
    }
    if (unavailable != nullptr) {
        result.message = unavailable;
        return;
    }
    // The analysis works as for a document, never with the spreadsheet's line gaps.
    const ScopedSwitch<std::uint8_t> documentWriter(g_bDocumentWriterConversion, 1);
    const ScopedSwitch<std::uint8_t> spreadsheet(g_bSpreadsheetConversion, 0);
    ExecuteLayoutRun(
        result, [&] { return C_Run(source, request, result); }, [](C_Run& run) { run.Execute(); });
}

C_LayoutDocumentWriter::~C_LayoutDocumentWriter() = default;

} // namespace Vantrel::QST
