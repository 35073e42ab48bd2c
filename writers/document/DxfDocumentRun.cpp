/*
 * Turns the requested pages of a conversion source into DXF files. WriteDxfDocument sets the
 * conversion switches and lets ExecuteLayoutRun build a C_DxfRun and call Execute, which takes the
 * pages in turn. WritePage merges vector paths and text items by drawing stamp into one entity
 * string, wraps it in the DXF frame and leaves it in a temporary file on the pending list. The
 * handle counter, the text measure and that list belong to the run and are shared by its pages.
 * Files get their final names only after the page loop.
 */
#include "writers/document/DxfDocumentRun.h"

#include "common/CheckedMath.h"
#include "common/MessageCatalogue.h"
#include "convert/measure/C_TextMeasure.h"
#include "convert/model/C_FixedPosSize_Document.h"
#include "convert/model/C_Minimal_4_Conversion_PageTreeNode_or_Page.h"
#include "convert/model/ConversionSwitches.h"
#include "convert/model/IConversionSource.h"
#include "convert/model/IFontTable.h"
#include "convert/model/IProgressSink.h"
#include "convert/model/RequestedPageList.h"
#include "convert/model/S_FixedPosSize_PageContent.h"
#include "convert/model/S_PathRecord.h"
#include "convert/model/ScopedSwitch.h"
#include "platform/files/TemporaryFile.h"
#include "platform/fonts/FontconfigCatalog.h"
#include "platform/text/Utf.h"
#include "writers/document/DxfDocumentFrame.h"
#include "writers/document/DxfEntities.h"
#include "writers/document/DxfGroups.h"
#include "writers/document/DxfMText.h"
#include "writers/document/DxfPageFileName.h"
#include "writers/document/LayoutWriterPages.h"
#include "writers/document/TextItemFields.h"
#include "writers/document/WriteDxfVectorPaths.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <stdexcept>
#include <unistd.h>

namespace Vantrel::QST {

namespace {

// Progress runs in units of a quarter page: page i starts at 4i and stands at 4i + 3 once written.
// With three pages the range is 0 to 12 and the second page reports 4, then 7.
constexpr std::int32_t kStepsPerPage = 4;

std::string MessageText(std::uint32_t number) {
    return Platform::Utf16ToUtf8(Common::GetMessageText(number));
}

// The page's text items that become MTEXT: selected, not pictures, with characters, in the
// order the page drew them (equal orders keep the list's).
std::vector<const S_FixedPosSize_TextItem*> DrawnItems(const S_FixedPosSize_PageContent& content) {
    std::vector<const S_FixedPosSize_TextItem*> items;
    // Bounds the walk to one node more than the item count, so a list whose links form a ring
    // still ends.
    std::size_t budget = content.ItemCount() + 1;
    for (const S_FixedPosSize_TextItem* v = content.items; v != nullptr && budget > 0;
         v = v->next, --budget) {
        if (v->selected != 0 && v->isGraphic == 0 && v->empty == 0 && !ItemText(*v).empty()) {
            items.push_back(v);
        }
    }
    std::stable_sort(items.begin(), items.end(),
                     [](const auto* a, const auto* b) { return a->zStamp < b->zStamp; });
    return items;
}

// Repeats write() until the whole text is out, since one call may take only part of it. A call
// interrupted by a signal is tried again; a result of zero counts as failure, as the loop would
// otherwise spin without progress. The name serves only the error text.
void WriteAll(int fd, std::string_view bytes, const std::filesystem::path& name) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            throw std::runtime_error("cannot write " + name.string());
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

// One page's file, complete in its temporary file until the run commits it.
struct PendingFile {
    std::filesystem::path target;
    std::unique_ptr<Platform::Files::TemporaryFile> file;
};

// State of one run. A new object starts with fresh handles and no pending files, so one object
// serves one call of Execute.
class C_DxfRun {
  public:
    C_DxfRun(IConversionSource& source, const S_LayoutWriterRequest& request)
        : source(source), document(source.Document()), request(request),
          options(request.dxfOptions), rgb(request.dxfKind == 2 || request.dxfKind == 4),
          catalog(request.fontCatalog) {
        // Without a catalogue in the request the run makes its own and keeps it in ownCatalog;
        // catalog is then a plain pointer to it. This has to come before the measure, which is
        // built on *catalog.
        if (catalog == nullptr) {
            ownCatalog = std::make_unique<Platform::Fonts::FontconfigCatalog>();
            catalog = ownCatalog.get();
        }
        measure = std::make_unique<C_TextMeasure>(*document.fontTable, *catalog);
    }

    void Execute(S_LayoutWriterResult& result);
    [[nodiscard]] std::int32_t Stage() const { return stage; }

  private:
    void WritePage(std::int32_t pageNumber, bool multiPage);
    void Progress(std::int32_t position) {
        if (request.progress != nullptr) {
            request.progress->SetPosition(position);
        }
    }

    IConversionSource& source;
    C_FixedPosSize_Document& document;
    const S_LayoutWriterRequest& request;
    const S_DxfOptions& options;
    const bool rgb;
    const Platform::Fonts::FontCatalog* catalog;
    // Declared ahead of measure: members are destroyed in reverse order, so the measure goes
    // before the catalogue it was built on.
    std::unique_ptr<Platform::Fonts::FontCatalog> ownCatalog;
    std::unique_ptr<C_TextMeasure> measure;
    // Not reset between pages, so the entity handles of a later page's file start above those of
    // the file before.
    C_DxfHandles handles;
    std::vector<PendingFile> pending;
    // The number of the page in work, 0 before the first; after the loop it is
    // kLayoutRunAfterPages plus the last page's number.
    std::int32_t stage = 0;
};

// The page's recorded vector paths, oldest first, as the DXF writer reads them (page units to
// twips).
std::vector<S_VectorPathRecord> PathsOf(const C_Minimal_4_Conversion_PageTreeNode_or_Page* page) {
    std::vector<S_VectorPathRecord> paths;
    if (page == nullptr) {
        return paths;
    }
    constexpr std::int32_t kTwipsPerUnit = 20;
    const auto twips = [](std::int32_t v) {
        // The product is formed as a double because an int32 would overflow from 107374183 units
        // on (times 20 is 2147483660); ClampNarrow then brings it back to 32 bits.
        return Common::ClampNarrow<std::int32_t>(static_cast<double>(v) * kTwipsPerUnit);
    };
    for (const auto& record : page->paths) {
        if (const auto* path = dynamic_cast<const S_PathRecord*>(record.get())) {
            // The record is filled by position and takes both x values before both y values.
            paths.push_back({path->kind, twips(path->x1), twips(path->x2), twips(path->y1),
                             twips(path->y2), path->lineWidth, path->countOrColour, path->stamp});
        }
    }
    return paths;
}

void C_DxfRun::WritePage(std::int32_t pageNumber, bool multiPage) {
    // A drawing keeps the page's vector graphics: they are recorded while the page is drawn.
    const S_PreparedPage page = PreparePageForWriting(source, pageNumber, VectorPaths::Recorded);
    if (page.content == nullptr) {
        return;
    }
    const double width = page.extent.widthPt;
    const double height = page.extent.heightPt;
    const S_DxfPlacement placement = MakeDxfPlacement(options, height);
    std::string entities;
    // Written first so that the white hatch lies beneath the rest. It also makes the entity text
    // non-empty, so a page with neither text nor paths still gets a file in the RGB kinds.
    if (rgb) {
        WriteDxfBackground(entities, handles, placement, width, height);
    }
    const std::vector<S_VectorPathRecord> paths = PathsOf(page.pageObject);
    S_DxfPathWalk walk;
    for (const S_FixedPosSize_TextItem* item : DrawnItems(*page.content)) {
        // Paths stamped below the item's stamp are written before it, which keeps the page's
        // stacking. The items come sorted, so the limit does not fall, and walk remembers the
        // position reached, so no path is written twice.
        walk.stampLimit = item->zStamp;
        WriteDxfVectorPaths(entities, handles, paths, walk, placement, options, rgb);
        const auto first = item->fontIds.empty() ? 0 : item->fontIds.front();
        WriteDxfMText(entities, handles.Take(), *item, document.fontTable->Find(first), rgb,
                      placement, measure->MeasureItemWidth(*item));
    }
    // No item is left to wait for: -1 lifts the limit and the paths drawn after the last text item
    // follow.
    walk.stampLimit = -1;
    WriteDxfVectorPaths(entities, handles, paths, walk, placement, options, rgb);
    // The measure serves the whole run, so this is done before the early return below and before
    // Execute releases the page.
    measure->ForgetItems();
    if (entities.empty()) {
        return;
    }
    S_DxfFrame frame;
    // Page y grows downwards and drawing y upwards, so the page's bottom edge, Y(height), gives
    // the minimum. A 612 by 792 point page in millimetres at scale 1 spans 215.9 by 279.4 from the
    // insertion point.
    frame.extentMin = {placement.X(0.0), placement.Y(height)};
    frame.extentMax = {placement.X(width), placement.Y(0.0)};
    frame.unitsMM = options.unitsMM;
    // Read after the last entity took its handle, so the seed lies above every handle in this
    // file.
    frame.handSeed = handles.Next();
    PendingFile file;
    file.target = DxfPageFileName(request.outputPath, request.dxfKind, pageNumber, multiPage);
    std::error_code error;
    // Made in the target's own folder, so that the later rename stays within one file system.
    file.file = Platform::Files::TemporaryFile::CreateBeside(file.target, error);
    if (!file.file) {
        throw std::runtime_error(file.target.string() + ": " + error.message());
    }
    WriteAll(file.file->Fd(), BuildDxfDocument(entities, frame), file.target);
    pending.push_back(std::move(file));
}

void C_DxfRun::Execute(S_LayoutWriterResult& result) {
    const std::vector<std::int32_t> pages = RequestedPageList(request.pages, document.pageCount);
    if (request.progress != nullptr) {
        request.progress->SetRange(0, static_cast<std::int32_t>(pages.size()) * kStepsPerPage);
        request.progress->Show();
    }
    bool cancelled = false;
    for (std::size_t i = 0; i < pages.size() && !cancelled; ++i) {
        stage = pages[i];
        Progress(static_cast<std::int32_t>(i) * kStepsPerPage);
        WritePage(pages[i], document.pageCount > 1);
        Progress(static_cast<std::int32_t>(i) * kStepsPerPage + 3);
        ++result.pagesWritten;
        source.ReleasePage(pages[i]);
        // Asked only after a page is complete. A cancelled run therefore still commits the pages
        // it has finished and reports Cancelled instead of Succeeded.
        cancelled = request.cancelRequested && request.cancelRequested();
    }
    stage = kLayoutRunAfterPages + (pages.empty() ? 0 : pages.back());
    // No page produced an entity: the result keeps its initial status and gets only the message.
    if (pending.empty()) {
        result.message = MessageText(73);
        return;
    }
    for (PendingFile& file : pending) {
        if (const std::error_code error = file.file->CommitTo(file.target)) {
            throw std::runtime_error(file.target.string() + ": " + error.message());
        }
    }
    // Names the first file and hints at the others, as in "(three_1.dxf, ...)" for a document of
    // three pages.
    if (request.dxfKind == 3 || request.dxfKind == 4) {
        result.warnings.push_back("no DWG writer is available: the drawing is written as DXF (" +
                                  pending.front().target.filename().string() +
                                  (pending.size() > 1 ? ", ..." : "") + ")");
    }
    Progress(static_cast<std::int32_t>(pages.size()) * kStepsPerPage);
    result.status = cancelled ? S_LayoutWriterResult::Status::Cancelled
                              : S_LayoutWriterResult::Status::Succeeded;
}

} // namespace

S_LayoutWriterResult WriteDxfDocument(IConversionSource& source,
                                      const S_LayoutWriterRequest& request) noexcept {
    S_LayoutWriterResult result;
    // Checked before the run is built, because the C_DxfRun constructor dereferences the font
    // table.
    if (!source.Document().fontTable) {
        result.message = "the document has no font table";
        return result;
    }
    // Tiny glyphs stay and touching items stay apart, as a drawing places every run.
    const ScopedSwitch<bool> dxf(g_bDxfConversion, true);
    // These locals are declared ahead of the run and so stay in force until it has been destroyed.
    const ScopedSwitch<std::uint8_t> documentWriter(g_bDocumentWriterConversion, 1);
    const ScopedSwitch<std::uint8_t> spreadsheet(g_bSpreadsheetConversion, 0);
    // The run is built inside the callback, so what its constructor throws arises within
    // ExecuteLayoutRun and not here, where leaving a noexcept function would end the process.
    ExecuteLayoutRun(
        result, [&] { return C_DxfRun(source, request); },
        [&](C_DxfRun& run) { run.Execute(result); });
    return result;
}

} // namespace Vantrel::QST
