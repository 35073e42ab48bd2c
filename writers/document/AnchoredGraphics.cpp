#include "writers/document/AnchoredGraphics.h"

#include "convert/model/S_FixedPosSize_TextItem.h"
#include "writers/document/S_EmitterContext.h"

#include <algorithm>
#include <cmath>

namespace Vantrel::QST {

namespace {

// How far ahead of the text (twips) a band of drawings is written: a band that starts just
// below the line written last belongs to that line's paragraph rather than a later one.
constexpr std::int32_t kBandReachTwips = 100;
// Offsets stay far inside int32 so that boxes (bounded alike) can take them off.
constexpr double kOffsetBound = 1.0e9;

// Whether the item stands inside a column zone after the zone's first item: a picture put
// before it would split the zone.
bool ContinuesZone(const S_FixedPosSize_TextItem& item) {
    return item.section > 0 && item.flowMark != 1;
}

// Unlinks `item` from the list and links it in before `before` (at the end after `tail` when
// `before` is null).
void MoveBefore(S_FixedPosSize_TextItem& item,
                S_FixedPosSize_TextItem* before,
                S_FixedPosSize_TextItem* tail) {
    if (item.prev != nullptr) {
        item.prev->next = item.next;
    }
    if (item.next != nullptr) {
        item.next->prev = item.prev;
    }
    if (before == nullptr) {
        item.prev = tail;
        item.next = nullptr;
        tail->next = &item;
        return;
    }
    item.prev = before->prev;
    item.next = before;
    if (before->prev != nullptr) {
        before->prev->next = &item;
    }
    before->prev = &item;
}

// Where the shapes written now are placed from: the paragraph the writing stands in, or the
// page once a positioned frame is written on it (the frame's paragraph may be the one open,
// and a shape in it would be placed from the frame).
std::optional<std::int32_t> AnchorOffset(const S_EmitterContext& context) {
    if (context.pageFramed) {
        return std::nullopt;
    }
    return ParagraphOffsetTwips(context);
}

} // namespace

std::int32_t ParagraphOffsetTwips(const S_EmitterContext& context) {
    double offset = context.TopMargin() * 20.0;
    // Before the page's first block the page's first paragraph starts at the top margin.
    if (context.bookmarkItem != nullptr) {
        offset += static_cast<double>(context.position.previousFlowY) + context.previousLineY;
    }
    if (!std::isfinite(offset)) {
        return 0;
    }
    return static_cast<std::int32_t>(std::clamp(offset, -kOffsetBound, kOffsetBound));
}

S_FixedPosSize_TextItem* MoveGraphicItemsAmongText(S_FixedPosSize_TextItem* first,
                                                   std::size_t budget) {
    S_FixedPosSize_TextItem* r = first;
    S_FixedPosSize_TextItem* tail = first;
    std::size_t count = 0;
    S_FixedPosSize_TextItem* u = first;
    for (; u != nullptr && count < budget; u = u->next) {
        ++count;
        tail = u;
    }
    while (r != nullptr && r->isGraphic != 0) {
        r = r->next;
    }
    // A list longer than its budget is left as it is: its end is not known.
    if (r == nullptr || u != nullptr) {
        return first;
    }
    S_FixedPosSize_TextItem* head = first;
    // Every move takes the head away or ends the walk, so this many steps suffice.
    for (std::size_t step = 0; step < count && head != r; ++step) {
        S_FixedPosSize_TextItem* q = head;
        S_FixedPosSize_TextItem* p = r;
        while (p != nullptr && !(q->top < p->top && !ContinuesZone(*p))) {
            p = p->next;
        }
        if (q->next == p) {
            break; // already in place: the item after it is r, so the walk is done
        }
        head = q->next;
        if (p == nullptr) {
            MoveBefore(*q, nullptr, tail);
            tail = q;
        } else {
            MoveBefore(*q, p, tail);
        }
        head->prev = nullptr;
        if (q->next == r) {
            r = q;
        }
    }
    return head;
}

C_AnchoredGraphics::C_AnchoredGraphics(std::vector<S_PagePicture> regionPictures,
                                       bool placedImages,
                                       std::optional<C_VectorShapeWriter> shapes,
                                       S_PlacedImages images)
    : regions(std::move(regionPictures)), placedImages(placedImages), shapes(std::move(shapes)),
      images(images) {
    std::stable_sort(regions.begin(), regions.end(),
                     [](const S_PagePicture& a, const S_PagePicture& b) {
                         return a.region.top < b.region.top ||
                                (a.region.top == b.region.top && a.region.left < b.region.left);
                     });
    if (this->shapes) {
        this->shapes->ArrangeInBands();
    }
}

void C_AnchoredGraphics::WriteRegionsAbove(const S_EmitterContext& context,
                                           std::optional<double> topPt) {
    const std::optional<std::int32_t> offset = AnchorOffset(context);
    for (; nextRegion < regions.size(); ++nextRegion) {
        if (topPt && !(regions[nextRegion].region.top < *topPt)) {
            return;
        }
        (void)WritePagePicture(images.rtf, regions[nextRegion], offset, images.shapeCounter);
        regions[nextRegion].picture.bytes = {}; // written: its bytes are not needed again
    }
}

bool C_AnchoredGraphics::BeforeItem(const S_EmitterContext& context,
                                    const S_FixedPosSize_TextItem& item,
                                    std::size_t budget) {
    const S_FixedPosSize_TextItem* text = &item;
    for (; text != nullptr && budget > 0; text = text->next, --budget) {
        if (text->selected != 0 && text->isGraphic == 0) {
            break;
        }
    }
    const std::optional<double> textTop =
        text != nullptr && budget > 0 ? std::optional<double>(text->top) : std::nullopt;
    WriteRegionsAbove(context, textTop);
    if (item.isGraphic == 0) {
        return false;
    }
    if (item.selected != 0 && placedImages) {
        const std::optional<std::int32_t> offset = AnchorOffset(context);
        if (shapes) {
            // The drawings painted before the picture go first.
            shapes->SetParagraphOffset(offset);
            shapes->WriteBefore(item.zStamp);
        }
        WritePlacedImage(images, item, offset);
    }
    return true;
}

void C_AnchoredGraphics::AfterBlock(const S_EmitterContext& context) {
    if (!shapes) {
        return;
    }
    shapes->SetParagraphOffset(AnchorOffset(context));
    shapes->WriteBandsAbove(context.pageTop + (context.position.flowY + kBandReachTwips) / 20.0);
}

void C_AnchoredGraphics::Finish(const S_EmitterContext& context) {
    WriteRegionsAbove(context, std::nullopt);
    if (shapes) {
        shapes->SetParagraphOffset(AnchorOffset(context));
        shapes->WriteBefore(-1);
    }
}

} // namespace Vantrel::QST
