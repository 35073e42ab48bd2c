/*
 * Fills the current slide or publication page from one page's items in two independent steps: a
 * picture of the whole page, and its text. In the Publisher object mode the writable items are
 * collected, sorted and framed one by one. In the other modes the item list is walked in its own
 * order and handed over block by block, each block telling by its last item where the walk goes
 * on. Both steps write to the page the run output holds as current, so a slide or page must have
 * been added first.
 */
#include "writers/document/OfficePageWriter.h"

#include "convert/measure/C_TextMeasure.h"
#include "convert/model/S_FixedPosSize_PageContent.h"
#include "writers/document/OfficeDocumentRun.h"
#include "writers/document/OfficeTextFrames.h"
#include "writers/document/PagePictures.h"
#include "writers/document/S_EmitterContext.h"
#include "writers/document/TextItemFields.h"
#include "writers/document/WriteOfficeTextBlock.h"

#include <algorithm>
#include <vector>

namespace Vantrel::QST {

namespace {

constexpr std::int32_t kObjectMode = 1;
constexpr std::int32_t kStandardMode = 3;
// The line that starts the "Standard" text box of a page.
constexpr double kStandardFirstLinePt = 12.0;

// Both text paths skip items by this one test, so they agree on what counts as text.
bool Writable(const S_FixedPosSize_TextItem& u) {
    return u.selected != 0 && u.isGraphic == 0 && u.empty == 0;
}

std::int32_t WriteItemFrames(S_EmitterContext& context,
                             C_OfficeRunOutput& office,
                             S_FixedPosSize_TextItem* first) {
    std::vector<const S_FixedPosSize_TextItem*> items;
    // The limit of one more than the item count ends the walk even if the links formed a loop.
    std::size_t budget = context.pageContent.ItemCount() + 1;
    for (const S_FixedPosSize_TextItem* u = first; u != nullptr && budget > 0;
         u = u->next, --budget) {
        if (Writable(*u)) {
            items.push_back(u);
        }
    }
    // Each item where the page drew it, in the order it was drawn.
    std::stable_sort(items.begin(), items.end(),
                     [](const auto* a, const auto* b) { return a->zStamp < b->zStamp; });
    const ItemWidthMeasure measure = [&context](const S_FixedPosSize_TextItem& item) {
        return context.measure.MeasureItemWidth(item);
    };
    // A refused frame is counted and the loop goes on, so one item outside the model's bounds does
    // not cost the page its other text.
    std::int32_t refused = 0;
    for (const S_FixedPosSize_TextItem* u : items) {
        if (AddPublisherItemFrame(office.Page(), context.fonts, measure, *u) == nullptr) {
            ++refused;
        }
    }
    return refused;
}

} // namespace

bool AddOfficePagePicture(S_EmitterContext& context,
                          C_OfficeRunOutput& office,
                          IConversionSource& source,
                          const C_Minimal_4_Conversion_PageTreeNode_or_Page& page,
                          std::int32_t resolution) {
    const double width = context.pageWidth;
    const double height = context.pageHeight;
    const S_FixedPosSize_PageContent& content = context.pageContent;
    // The regions only answer whether there is anything to draw. The picture itself is cut as a
    // single region of the full page size, and a page without regions succeeds with no picture
    // added.
    if (PictureRegionsOf(content.items, content.ItemCount() + 1, width, height,
                         DrawingBoxesOf(page))
            .empty()) {
        return true;
    }
    std::vector<S_PagePicture> pictures =
        CutPagePictures(source, context.currentPageNumber, {{0.0, 0.0, width, height}}, width,
                        height, resolution, S_RtfPicture::Format::Jpeg, true);
    if (pictures.empty()) {
        return false;
    }
    return office.Page().AddPicture({0.0, 0.0, width, height},
                                    std::move(pictures.front().picture.bytes),
                                    "image/jpeg") != nullptr;
}

std::int32_t WriteOfficePageText(S_EmitterContext& context,
                                 C_OfficeRunOutput& office,
                                 S_FixedPosSize_TextItem* first) {
    if (office.PublisherMode() == kObjectMode) {
        return WriteItemFrames(context, office, first);
    }
    const std::size_t budget = context.pageContent.ItemCount() + 1;
    // The factors are stored in the items, where InsertOfficeTextRuns reads them for PowerPoint,
    // so this pass has to come before the first block is written.
    if (office.PowerPoint()) {
        ComputeSlideLineScale(first, budget, [&context](const S_FixedPosSize_TextItem& item) {
            return context.measure.MeasureItemWidth(item);
        });
    }
    std::int32_t refused = 0;
    bool started = false;
    std::size_t left = budget;
    for (S_FixedPosSize_TextItem* v = first; v != nullptr && left > 0; --left) {
        if (!Writable(*v)) {
            v = v->next;
            continue;
        }
        // Opened at the first writable item, so a page without text gets no text box.
        if (!started && office.PublisherMode() == kStandardMode) {
            // The page's text box, which its first line opens.
            if (!office.AddPublisherStandardTextBox(context.pageWidth, context.pageHeight,
                                                    context.LeftMargin(), context.TopMargin()) ||
                !FormatPublisherParagraph(0, 0, *office.StandardRange(), kStandardFirstLinePt)) {
                // Without the box no text of this page can be placed. The walk's limit is at least
                // 1, so the caller sees a refusal even though no single item was tried.
                return static_cast<std::int32_t>(budget);
            }
            ++office.publisherParagraphCount;
            office.standardFlowPt = kStandardFirstLinePt;
        }
        started = true;
        // The walk resumes behind the last item of the block, so `left` counts steps and not
        // items: a block of five items uses up one.
        S_FixedPosSize_TextItem* last = WriteOfficeTextBlock(context, office, *v, refused);
        v = last->next;
    }
    return refused;
}

} // namespace Vantrel::QST
