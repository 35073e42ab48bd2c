#include "convert/model/S_FixedPosSize_PageContent.h"

#include "convert/model/C_FixedPosSize_Document.h"
#include "convert/model/C_GlyphSink.h"
#include "convert/model/C_GlyphSinkCharacters.h"
#include "convert/model/C_Minimal_4_Conversion_PageTreeNode_or_Page.h"
#include "convert/model/DetectHyperlink.h"
#include "convert/model/MergeTextItems.h"
#include "convert/model/PageAnnotations.h"
#include "convert/model/PageGeometry.h"
#include "convert/model/SpliceItemInto.h"
#include "convert/model/SplitTextItemAt.h"
#include "convert/model/TextItemArrays.h"
#include "convert/model/UnlinkTextItem.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <optional>
#include <string>

namespace Vantrel::QST {

namespace {

// The last character of `item` that starts at or before x; -1 when none does.
std::int32_t LastCharacterAtOrBefore(const S_FixedPosSize_TextItem& item, float x) {
    std::int32_t found = -1;
    for (std::int32_t k = 0; k < item.length; ++k) {
        if (item.xPositions[static_cast<std::size_t>(k)] <= x) {
            found = k;
        }
    }
    return found;
}

// Characters [first, last] of the item take the underlined variant of their font.
void Underline(C_FixedPosSize_Document* document,
               S_FixedPosSize_TextItem& item,
               std::int32_t first,
               std::int32_t last) {
    if (document == nullptr || !document->fontTable) {
        return;
    }
    for (std::int32_t k = std::max(first, 0); k <= last && k < item.length; ++k) {
        std::int32_t& id = item.fontIds[static_cast<std::size_t>(k)];
        id = document->fontTable->FindOrAddMarked(id);
    }
}

bool AllOf(const S_FixedPosSize_TextItem& item,
           std::int32_t first,
           std::int32_t last,
           bool (*test)(char16_t)) {
    if (first < 0 || last < first || last >= item.length) {
        return false;
    }
    const std::u16string_view text = item.Text().substr(static_cast<std::size_t>(first));
    return std::all_of(text.begin(), text.begin() + (last - first + 1), test);
}

bool IsUnderscore(char16_t c) {
    return c == u'_';
}
bool IsUnderscoreOrBlank(char16_t c) {
    return c == u'_' || c == u' ';
}

bool IsUnderscoreRun(const S_FixedPosSize_TextItem& item) {
    return item.length > 0 && AllOf(item, 0, item.length - 1, IsUnderscoreOrBlank) &&
           item.text[static_cast<std::size_t>(item.length - 1)] == u'_';
}

bool IsDotOn(const S_FixedPosSize_TextItem& item, const S_FixedPosSize_TextItem& under) {
    const float centre = (item.left + item.right) / 2.0F;
    return item.length == 1 && item.text[0] == u'.' && centre > under.left &&
           centre < under.right &&
           std::fabs(item.baseline - under.baseline) <= under.lastGlyphHeight / 2.0F;
}

// The item could not be spliced into q (it starts at or before q's first glyph, or q cannot be
// cut): q keeps what lies after the item, or takes the item's text, or gets it added, by where
// the item's edges lie. The item is unlinked and deleted.
void FoldOverlayInto(S_FixedPosSize_PageContent& page,
                     S_FixedPosSize_TextItem& q,
                     S_FixedPosSize_TextItem& item,
                     float itemRight) {
    if (SplitTextItemAt(page, q, itemRight)) {
        S_FixedPosSize_TextItem& rest = *q.next;
        MergeTextItems(item, rest, -1);
        RemoveTextItem(page, rest);
        q.CopyFrom(item);
        RemoveTextItem(page, item);
        return;
    }
    const auto nearerStart = [&q](float x) {
        return std::fabs(x - q.left) < std::fabs(x - q.right);
    };
    if (nearerStart(item.left) && !nearerStart(itemRight)) {
        q.CopyFrom(item);
    } else {
        MergeTextItems(q, item, -1);
    }
    RemoveTextItem(page, item);
}

// Links looked at per glyph. The annotation array comes from the file and this test runs for
// every glyph of the page; a page that carries more links than this is no page anyone reads.
constexpr std::int32_t kMaxLinksPerPage = 4096;

// Whether (x, y), page units, lies in link `index`, whose rectangle is given in the page's
// default user space: the page's geometry turns it as the page is shown (a page with /Rotate 90
// shows its user space's x running down), where the glyphs are.
bool LinkContains(const PageAnnotations& links,
                  const C_Minimal_4_Conversion_PageTreeNode_or_Page& page,
                  std::int32_t index,
                  float x,
                  float y) {
    float x1 = 0;
    float y1 = 0;
    float x2 = 0;
    float y2 = 0;
    links.GetLinkRect(index, x1, y1, x2, y2);
    const S_PageRect box = C_PageGeometry::Of(&page).UserRectToDisplay(x1, y1, x2, y2);
    return x >= box.left && x <= box.right && y >= box.top && y <= box.bottom;
}

struct FoundLink {
    std::int32_t index = -1;
    std::u16string uri;
};

// The first link around the point whose target may become a hyperlink; links to other schemes
// (scripts, local files) are passed over as if they were not there.
std::optional<FoundLink> FindLinkAt(const PageAnnotations& links,
                                    const C_Minimal_4_Conversion_PageTreeNode_or_Page& page,
                                    float x,
                                    float y) {
    const std::int32_t count = std::min(links.LinkCount(), kMaxLinksPerPage);
    for (std::int32_t i = 0; i < count; ++i) {
        if (!LinkContains(links, page, i, x, y)) {
            continue;
        }
        std::u16string uri = links.GetLinkURI(i);
        if (IsAllowedLinkTarget(uri)) {
            return FoundLink{i, std::move(uri)};
        }
    }
    return std::nullopt;
}

} // namespace

S_FixedPosSize_PageContent::S_FixedPosSize_PageContent(
    double scale0,
    double scale1,
    double scale2,
    double scale3,
    double scale4,
    C_FixedPosSize_Document* document,
    std::uint8_t kind,
    C_Minimal_4_Conversion_PageTreeNode_or_Page* page)
    : document(document), kind(kind), scale{scale0, scale1, scale2, scale3, scale4}, page(page) {}

S_FixedPosSize_PageContent::~S_FixedPosSize_PageContent() {
    // The analysis trees may point into the items; free them first.
    ClearAnalysisTrees();
}

S_FixedPosSize_TextItem*
S_FixedPosSize_PageContent::NewItem(float left, float baseline, float right, float top) {
    return AdoptItem(std::make_unique<S_FixedPosSize_TextItem>(left, baseline, right, top, kind));
}

S_FixedPosSize_TextItem*
S_FixedPosSize_PageContent::AdoptItem(std::unique_ptr<S_FixedPosSize_TextItem> item) {
    if (!item || owned.size() >= kMaxItems) {
        return nullptr;
    }
    sinkCaches.walks.Invalidate();
    S_FixedPosSize_TextItem* const raw = item.get();
    owned.emplace(raw, std::move(item));
    return raw;
}

void S_FixedPosSize_PageContent::DeleteTextItem(S_FixedPosSize_TextItem* item) {
    if (item == nullptr) {
        return;
    }
    sinkCaches.walks.Invalidate();
    const auto erased = owned.erase(item);
    assert(erased == 1 && "the item belongs to another page content");
    (void)erased;
    // The sink's working pointers must never name a freed item.
    if (current == item) {
        current = nullptr;
    }
    if (lastFinished == item) {
        lastFinished = nullptr;
    }
    if (items == item) {
        items = nullptr;
    }
    if (result == item) {
        result = nullptr;
    }
}

bool S_FixedPosSize_PageContent::OwnsItem(const S_FixedPosSize_TextItem* item) const {
    return owned.contains(item);
}

void S_FixedPosSize_PageContent::ReplaceItemsFrom(S_FixedPosSize_PageContent& other) {
    if (&other == this) {
        return;
    }
    sinkCaches.walks.Invalidate();
    other.sinkCaches.walks.Invalidate();
    owned.merge(other.owned);
    items = other.items;
    other.items = nullptr;
    other.result = nullptr;
    other.current = nullptr;
    other.lastFinished = nullptr;
}

bool S_FixedPosSize_PageContent::AddSection(std::span<const std::int32_t> lefts,
                                            std::span<const std::int32_t> widths) {
    if (sectionCount >= kMaxSections || lefts.size() != widths.size() ||
        lefts.size() > static_cast<std::size_t>(kMaxColumnsPerSection)) {
        return false;
    }
    sections.push_back(S_FixedPosSize_FlowSection{
        .columnCount = static_cast<std::int32_t>(lefts.size()),
        .columnLefts = {lefts.begin(), lefts.end()},
        .columnWidths = {widths.begin(), widths.end()},
    });
    sectionCount = static_cast<std::int32_t>(sections.size());
    return true;
}

S_FixedPosSize_FlowSection* S_FixedPosSize_PageContent::Section(std::int32_t number) {
    if (number < 1 || number > static_cast<std::int32_t>(sections.size())) {
        return nullptr;
    }
    return &sections[static_cast<std::size_t>(number - 1)];
}

PageAnalysisTree* S_FixedPosSize_PageContent::ColumnTree(std::int32_t group) const {
    if (group < 0 || static_cast<std::size_t>(group) >= columnTrees.size()) {
        return nullptr;
    }
    return columnTrees[static_cast<std::size_t>(group)].get();
}

bool S_FixedPosSize_PageContent::SetColumnTree(std::int32_t group,
                                               std::unique_ptr<PageAnalysisTree> tree) {
    if (group < 0 || group >= kMaxColumnTrees) {
        return false;
    }
    const auto index = static_cast<std::size_t>(group);
    if (index >= columnTrees.size()) {
        columnTrees.resize(index + 1);
    }
    columnTrees[index] = std::move(tree);
    return true;
}

void S_FixedPosSize_PageContent::ClearAnalysisTrees() {
    columnTrees.clear();
    lineTree.reset();
}

S_FixedPosSize_BoundsTable& S_FixedPosSize_PageContent::Bounds() {
    if (!bounds) {
        bounds = std::make_unique<S_FixedPosSize_BoundsTable>();
    }
    return *bounds;
}

void S_FixedPosSize_PageContent::AddGlyph(const S_SinkGlyph& glyph) {
    C_GlyphSink::Place(*this, sinkCaches, glyph);
}

std::int32_t S_FixedPosSize_PageContent::AppendGlyph(char16_t code,
                                                     float x,
                                                     float y,
                                                     float width,
                                                     float height,
                                                     std::uint32_t textColour,
                                                     S_FixedPosSize_Font* font,
                                                     std::int32_t angle,
                                                     std::int32_t zStamp,
                                                     std::int32_t pictureIndex) {
    S_FixedPosSize_TextItem* const item = current;
    if (item == nullptr) {
        return -1;
    }
    if (item->empty != 0) {
        // The item keeps its place in the page's list through the reset.
        S_FixedPosSize_TextItem* const next = item->next;
        S_FixedPosSize_TextItem* const prev = item->prev;
        item->Reset(kind, angle, x, y, x + width, y - height, zStamp, pictureIndex);
        item->next = next;
        item->prev = prev;
        item->lookBack = lastFinished;
    }
    item->empty = 0;
    // A quarter-turned glyph is recorded with its sides exchanged: its width is its size.
    const float sizePt = SwapsNominalSides(((angle % 360) + 360) % 360) ? width : height;
    const std::int32_t fontId =
        document != nullptr ? FontTableLookup(*document, sizePt, code, textColour, font) : 0;
    return StoreCharacter(*item, code, fontId, x, width, height, true);
}

bool S_FixedPosSize_PageContent::ResolveOverlay(S_FixedPosSize_TextItem& item) {
    sinkCaches.walks.Invalidate();
    S_FixedPosSize_TextItem* const under = item.overlaid;
    if (under == nullptr || under == &item || !OwnsItem(under) || !OwnsItem(&item) ||
        !ArraysHoldLength(item) || !ArraysHoldLength(*under)) {
        return false;
    }
    S_FixedPosSize_TextItem& q = *under;
    const float firstX = item.length > 0 ? item.xPositions[0] : item.left;
    const float itemRight = GlyphsRightEnd(item);
    const std::int32_t c = LastCharacterAtOrBefore(q, firstX);
    const std::int32_t b = LastCharacterAtOrBefore(q, itemRight);
    if (IsUnderscoreRun(item)) {
        if (b >= 0 && std::fabs(item.baseline - q.baseline) < q.meanFontSize / 2.0) {
            Underline(document, q, std::max(c - 1, 0), b);
        }
        RemoveTextItem(*this, item);
        return true;
    }
    if (IsDotOn(item, q)) {
        item.empty = 0;
        if (!SpliceItemInto(*this, q, item)) {
            MergeTextItems(q, item, -1);
            RemoveTextItem(*this, item);
        }
        return true;
    }
    if (item.empty != 0) {
        return false;
    }
    if (AllOf(q, std::max(c, 0), b, IsUnderscore)) {
        Underline(document, item, 0, item.length - 1);
    }
    if (!SpliceItemInto(*this, q, item)) {
        FoldOverlayInto(*this, q, item, itemRight);
    }
    return true;
}

void S_FixedPosSize_PageContent::TrackLinkAnnotationAt(const S_SinkGlyph& glyph) {
    if (glyph.angle == 0) {
        TrackLinkAnnotation(glyph.x + glyph.width / 2.0F, glyph.y - glyph.height / 2.0F);
        return;
    }
    // A quarter-turned glyph is recorded with its width and height exchanged.
    const bool swapped = SwapsNominalSides(((glyph.angle % 360) + 360) % 360);
    const double along = swapped ? glyph.height : glyph.width;
    const double across = swapped ? glyph.width : glyph.height;
    const double g = static_cast<double>(glyph.angle) * 3.14159265 / 180.0;
    const double x = glyph.x + (std::cos(g) * along - std::sin(g) * across) / 2.0;
    const double y = glyph.y - (std::sin(g) * along + std::cos(g) * across) / 2.0;
    TrackLinkAnnotation(static_cast<float>(x), static_cast<float>(y));
}

void S_FixedPosSize_PageContent::TrackLinkAnnotation(float x, float y) {
    if (current == nullptr) {
        return;
    }
    S_FixedPosSize_TextItem& item = *current;
    const std::optional<FoundLink> found = page != nullptr && page->annotations != nullptr
                                               ? FindLinkAt(*page->annotations, *page, x, y)
                                               : std::nullopt;
    if (!found) {
        item.openLink = -1;
        return;
    }
    const std::int32_t stored = std::clamp(item.linkCount, 0, S_FixedPosSize_TextItem::kMaxLinks);
    if (item.openLink == found->index && stored > 0) {
        item.links[static_cast<std::size_t>(stored - 1)].end = item.length;
        return;
    }
    // A different link begins here (or none was open): it gets a span of its own while there is
    // room, so two neighbouring links never run together under the first one's target.
    item.openLink = -1;
    if (stored >= S_FixedPosSize_TextItem::kMaxLinks) {
        return;
    }
    item.links[static_cast<std::size_t>(stored)] = {item.length, item.length, found->uri};
    item.linkCount = stored + 1;
    item.openLink = found->index;
}

} // namespace Vantrel::QST
