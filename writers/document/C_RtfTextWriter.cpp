/*
 * Writes the requested pages one after another into a single RTF body and passes it, with its
 * header, to FinishRtfRun. The constructor at the end checks the request and starts a C_TextRun,
 * whose Execute calls WritePage for each page; WritePage analyses the page and WriteItems walks
 * its items, handing each block to the matching block writer. The text gathers in one output
 * buffer, which is emptied to a file after each page once the document counts as large. The header
 * comes last because the fonts used are known only then.
 */
#include "writers/document/C_RtfTextWriter.h"

#include "common/MessageCatalogue.h"
#include "convert/layout/AnalysePage.h"
#include "convert/layout/BuildReadingGrid.h"
#include "convert/layout/ComputeTableBounds.h"
#include "convert/model/C_FixedPosSize_Document.h"
#include "convert/model/ConversionSwitches.h"
#include "convert/model/IConversionSource.h"
#include "convert/model/IProgressSink.h"
#include "convert/model/PageGeometry.h"
#include "convert/model/RequestedPageList.h"
#include "convert/model/S_FixedPosSize_PageContent.h"
#include "convert/model/ScopedSwitch.h"
#include "convert/model/SelectWholePage.h"
#include "convert/model/TurnedTextItems.h"
#include "platform/text/Utf.h"
#include "writers/document/C_RtfDocumentFile.h"
#include "writers/document/C_RtfOutput.h"
#include "writers/document/C_RtfTextBlocks.h"
#include "writers/document/LayoutWriterPages.h"
#include "writers/document/RtfDocumentFrame.h"
#include "writers/document/RunWordStep.h"

namespace Vantrel::QST {

namespace {

// A page reports step 0 before and step 3 after its writing; the next page's start supplies the
// fourth. The second page thus reports 4 and 7.
constexpr std::int32_t kStepsPerPage = 4;

// One run: the output, the blocks writer that lives for the document and the page walk.
class C_TextRun {
  public:
    C_TextRun(IConversionSource& source,
              const S_LayoutWriterRequest& request,
              S_LayoutWriterResult& result)
        : source(source), document(source.Document()), request(request), result(result),
          blocks(rtf, *document.fontTable, empty) {}

    void Execute();
    [[nodiscard]] std::int32_t Stage() const { return stage; }

  private:
    void WritePage(std::int32_t pageNumber);
    void WriteItems(S_FixedPosSize_PageContent& content, S_FixedPosSize_TextItem* first);
    void Progress(std::int32_t position) {
        if (request.progress != nullptr) {
            request.progress->SetPosition(position);
        }
    }

    IConversionSource& source;
    C_FixedPosSize_Document& document;
    const S_LayoutWriterRequest& request;
    S_LayoutWriterResult& result;
    // The page that the blocks writer refers to while no real page is being written. It is
    // declared before blocks, whose constructor takes a reference to it.
    S_FixedPosSize_PageContent empty{1.0, 1.0, 1.0, 1.0, 1.0, nullptr, 0, nullptr};
    C_RtfOutput rtf;
    C_RtfTextBlocks blocks;
    std::int32_t stage = 0;
};

void C_TextRun::WriteItems(S_FixedPosSize_PageContent& content, S_FixedPosSize_TextItem* first) {
    // Stops the walk if the links form a ring: a page of 3 items gets at most 4 rounds.
    std::size_t budget = content.ItemCount() + 1;
    for (S_FixedPosSize_TextItem* item = first; item != nullptr && budget > 0; --budget) {
        S_FixedPosSize_TextItem* last = item;
        if (item->selected != 0 && item->isGraphic == 0) {
            // Must come before the block writers, which rely on the bounds computed for the
            // block's first item.
            ComputeTableBounds(content, *item);
            if (item->textLine != 0) {
                last = blocks.WriteRunningTextBlock(*item);
            } else if (item->runningText != 0) {
                last = blocks.WriteColumnBlock(*item);
            } else {
                last = blocks.WriteGridTable(*item);
            }
        }
        // Also runs for an item that was passed over as unselected or graphic, so such an item
        // still leaves a paragraph end.
        rtf.Append("\\par\\pard");
        // A block writer that returns null has reached the end of the list, which ends the walk.
        item = last != nullptr ? last->next : nullptr;
    }
}

void C_TextRun::WritePage(std::int32_t pageNumber) {
    S_FixedPosSize_PageContent* content = source.DrawPageForConversion(pageNumber);
    // The page adds no text, but Execute still counts it as written and releases it.
    if (content == nullptr) {
        return;
    }
    ShowTurnedItems(*content);
    SelectWholePage(*content);
    // The analysis may put another item list in place (a page read by OCR); the page keeps
    // its own list for the next use.
    S_FixedPosSize_TextItem* ownItems = content->items;
    AnalysePage(*content, pageNumber, &document);
    S_FixedPosSize_TextItem* first = BuildReadingGrid(*content, &document);
    const S_PageExtent extent = PageExtentOf(document.GetPage(pageNumber, 0));
    if (extent.widthPt > 0 && extent.heightPt > 0) {
        WriteRtfLandscape(rtf, extent.widthPt, extent.heightPt);
        WriteRtfPageSize(rtf, extent.widthPt, extent.heightPt, false, document.options);
    }
    blocks.StartPage(*content);
    WriteItems(*content, first);
    // Execute releases the page soon after this, so the blocks writer must no longer refer to it.
    blocks.StartPage(empty);
    content->items = ownItems;
}

void C_TextRun::Execute() {
    const std::vector<std::int32_t> pages = RequestedPageList(request.pages, document.pageCount);
    // With enough pages requested, the body goes to a file from the first page on, whatever its
    // length.
    C_RtfDocumentFile file(static_cast<std::int64_t>(pages.size()) >=
                           request.limits.largeDocumentPages);
    if (request.progress != nullptr) {
        request.progress->SetRange(0, static_cast<std::int32_t>(pages.size()) * kStepsPerPage);
        request.progress->Show();
    }
    rtf.Append("\\viewkind1\\viewscale100");
    bool cancelled = false;
    for (std::size_t i = 0; i < pages.size() && !cancelled; ++i) {
        stage = pages[i];
        const auto base = static_cast<std::int32_t>(i) * kStepsPerPage;
        Progress(base);
        WritePage(pages[i]);
        Progress(base + 3);
        ++result.pagesWritten;
        // Polled after the page is complete, so a cancelled run still holds whole pages, and at
        // least one if any were requested.
        cancelled = request.cancelRequested && request.cancelRequested();
        // Tested before the append below, so that the page that crosses the limit can go out in
        // the same round.
        if (!file.LargeDocument() && rtf.Length() >= request.limits.bodyMemoryBytes) {
            file.StartBodyFile();
        }
        if (file.LargeDocument()) {
            file.AppendBody(rtf.Text());
            rtf.Clear();
        }
        source.ReleasePage(pages[i]);
    }
    stage = kLayoutRunAfterPages + (pages.empty() ? 0 : pages.back());
    // For a large document the buffer was cleared after the last page, so this ending is all that
    // FinishRtfRun gets as text.
    rtf.Append(kRtfDocumentEnd);
    const std::string header = BuildRtfHeader(*document.fontTable, blocks.UsedFontIds());
    Progress(static_cast<std::int32_t>(pages.size()) * kStepsPerPage);
    FinishRtfRun(file, header, rtf.Text(), cancelled, request, result);
}

} // namespace

C_RtfTextWriter::C_RtfTextWriter(IConversionSource& source, const S_LayoutWriterRequest& request) {
    // C_TextRun dereferences the font table while it is being constructed, so this check has to
    // come first.
    if (!source.Document().fontTable) {
        result.message = "the document has no font table";
        return;
    }
    if (request.rtfOnly && request.useTempRtf) {
        result.message = "a temporary RTF is written only for the Word step";
        return;
    }
    // The analysis works as for a document, never with the spreadsheet's line gaps.
    const ScopedSwitch<std::uint8_t> spreadsheet(g_bSpreadsheetConversion, 0);
    // The run is built in place from the returned temporary. Its blocks writer refers to members
    // of the same object, so a copied or moved run would point into the old one.
    ExecuteLayoutRun(
        result, [&] { return C_TextRun(source, request, result); },
        [](C_TextRun& run) { run.Execute(); });
}

} // namespace Vantrel::QST
