#include "convert/model/S_FixedPosSize_PageContent.h"

#include <cassert>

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
