/*
 * Keeps the selection twice: as one list in order of adding, and as an index from page number to
 * the list positions of that page's regions. Additions end in AppendRegion, which guards the
 * limit, and removals update list, index and live count together. Marking is a separate step that
 * carries the regions over to the text items of the creator's pages. It only sets item marks, so
 * marks of an earlier selection last until ClearItemMarks removes them.
 */
#include "convert/model/C_FixedPosSize_SelectionManager.h"

#include "common/Log.h"
#include "convert/model/C_FixedPosSize_Creator.h"
#include "convert/model/C_FixedPosSize_Document.h"
#include "convert/model/C_Minimal_4_Conversion_PageTreeNode_or_Page.h"
#include "convert/model/PageTemplateFile.h"
#include "convert/model/RegionGeometry.h"
#include "convert/model/ReportOrLogMessage.h"
#include "convert/model/S_FixedPosSize_PageContent.h"
#include "convert/model/S_Minimal_4_Conversion_Page.h"
#include "convert/model/ScanPageRangeText.h"

#include <algorithm>
#include <exception>
#include <optional>

namespace Vantrel::QST {

namespace {

// Bands reach this far beyond any page in view units, so they span the page across.
constexpr std::int32_t kBandReach = 30000;
constexpr Vantrel::QSR::TMessageSeverity kErrorSeverity = 1;

void LogRegionLimit() {
    Vantrel::Common::LogMessage(Vantrel::Common::LogLevel::Warning,
                                "selection: region limit reached, further regions dropped");
}

bool PassesFilter(std::int64_t page, std::int32_t filter) {
    switch (filter) {
    case 0:
        // Callers pass pages from 1 upwards, so the remainder is never negative. For pages 3 to 6,
        // filter 0 takes 3 and 5, filter 1 takes 4 and 6.
        return page % 2 == 1;
    case 1:
        return page % 2 == 0;
    case 2:
        return true;
    default:
        return false;
    }
}

} // namespace

C_FixedPosSize_SelectionManager::C_FixedPosSize_SelectionManager(C_FixedPosSize_Document* document,
                                                                 C_FixedPosSize_Creator* creator,
                                                                 std::size_t maxRegions)
    : document(document), creator(creator), maxRegions(maxRegions) {}

std::int32_t C_FixedPosSize_SelectionManager::ViewRotation() const {
    return document != nullptr ? document->viewRotation : 0;
}

std::int32_t C_FixedPosSize_SelectionManager::PageCount() const {
    return document != nullptr ? document->pageCount : 0;
}

void C_FixedPosSize_SelectionManager::AddRegion(
    const C_Minimal_4_Conversion_PageTreeNode_or_Page* page,
    std::int32_t x1,
    std::int32_t y1,
    std::int32_t x2,
    std::int32_t y2,
    std::int32_t pageNumber,
    double factor,
    std::int32_t mode) {
    S_FixedPosSize_SelectionRegion region;
    region.pageNumber = page != nullptr ? page->pageNumber : pageNumber;
    region.factor = factor;
    region.mode = mode;
    const std::int32_t rotation = ViewRotation();
    if (mode == S_FixedPosSize_SelectionRegion::kBandMode) {
        const std::int32_t turn = QuarterTurn(rotation);
        // Stretches the pair of coordinates that runs across the page in the turned view. A drag
        // from (100, 50) to (300, 80) keeps y 50 to 80 and gets x -30000 to 30000 at 0 degrees; at
        // 90 degrees it keeps x 100 to 300 and y is stretched.
        std::int32_t& from = (turn == 0 || turn == 180) ? x1 : y1;
        std::int32_t& to = (turn == 0 || turn == 180) ? x2 : y2;
        from = -kBandReach;
        to = kBandReach;
    } else if (mode == S_FixedPosSize_SelectionRegion::kRectangleMode) {
        region.highlighted = 1;
        if (page != nullptr) {
            ClampRectToPage(x1, y1, x2, y2, factor, *page, rotation);
        } else {
            x1 = y1 = -kBandReach;
            x2 = y2 = kBandReach;
        }
    }
    // The limits and the page number must be in place before SettleOverlaps compares the region
    // with others of its page.
    ComputeRegionLimits(x1, y1, x2, y2, factor, page, rotation, region);
    region.rotation = rotation;
    if (SettleOverlaps(region)) {
        return;
    }
    if (!AppendRegion(region)) {
        LogRegionLimit();
    }
}

bool C_FixedPosSize_SelectionManager::SettleOverlaps(const S_FixedPosSize_SelectionRegion& added) {
    const auto found = pageRegions.find(added.pageNumber);
    if (found == pageRegions.end()) {
        return false;
    }
    const std::vector<RegionList::iterator>& onPage = found->second;
    // This pass runs to its end before anything is blanked, so a new region that gets dropped
    // leaves the old ones untouched.
    if (std::any_of(onPage.begin(), onPage.end(),
                    [&](const RegionList::iterator& old) { return old->Contains(added); })) {
        return true;
    }
    for (const RegionList::iterator& old : onPage) {
        // A blanked region no longer counts; blanking it again must not count it out twice.
        if (old->blanked == 0 && added.Contains(*old)) {
            // Blanking keeps the region in the list and the index, so stored iterators stay good.
            // If a new region covers two live ones, regionCount goes from 2 to 0 and then to 1 on
            // appending, while the list holds three.
            old->Blank();
            --regionCount;
        }
    }
    return false;
}

bool C_FixedPosSize_SelectionManager::AppendRegion(const S_FixedPosSize_SelectionRegion& region) {
    // The limit is on the list's length, so blanked regions use up room although regionCount
    // leaves them out.
    if (regions.size() >= maxRegions) {
        return false;
    }
    regions.push_back(region);
    // A std::list iterator stays valid while other elements come and go, which is what lets the
    // index store it.
    pageRegions[region.pageNumber].push_back(std::prev(regions.end()));
    if (region.blanked == 0) {
        ++regionCount;
    }
    return true;
}

void C_FixedPosSize_SelectionManager::Clear() {
    pageRegions.clear();
    regions.clear();
    regionCount = 0;
}

void C_FixedPosSize_SelectionManager::RemovePage(std::int32_t pageNumber) {
    const auto found = pageRegions.find(pageNumber);
    if (found == pageRegions.end()) {
        return;
    }
    for (const RegionList::iterator& region : found->second) {
        // The region has to be read before it is erased, and a blanked one was already counted
        // out.
        if (region->blanked == 0) {
            --regionCount;
        }
        regions.erase(region);
    }
    // The index entry goes last because the loop above walks its vector.
    pageRegions.erase(found);
}

bool C_FixedPosSize_SelectionManager::SelectPage(std::int32_t pageNumber, double factor) {
    // Without a document the page count is 0, so every number ends here and `document` is not null
    // further down. The result is true because false would tell ParsePageRange that the list is
    // full.
    if (pageNumber < 1 || pageNumber > PageCount()) {
        return true;
    }
    // Removing first also frees room, so a page that already has regions can be replaced when the
    // list is full.
    RemovePage(pageNumber);
    S_FixedPosSize_SelectionRegion region;
    region.mode = S_FixedPosSize_SelectionRegion::kWholePageMode;
    region.wholePage = 1;
    region.pageNumber = pageNumber;
    const C_Minimal_4_Conversion_PageTreeNode_or_Page* page =
        factor > 0 ? document->GetPageWithResources(pageNumber, 0) : nullptr;
    if (page != nullptr) {
        // The page's own rotation decides here, not the view's. For a page of 612 by 792 and
        // factor 2, upper is 1584 and right 1224; turned by 90 degrees, upper is 1224 and right
        // 1584.
        const std::int32_t turn = QuarterTurn(page->rotation);
        const bool quarter = turn == 90 || turn == 270;
        region.factor = factor;
        region.lower = 0;
        region.left = 0;
        region.upper = factor * (quarter ? page->width : page->height);
        region.right = factor * (quarter ? page->height : page->width);
    }
    return AppendRegion(region);
}

void C_FixedPosSize_SelectionManager::SelectAllPages() {
    Clear();
    S_FixedPosSize_SelectionRegion region;
    region.mode = S_FixedPosSize_SelectionRegion::kWholePageMode;
    region.wholePage = 1;
    for (std::int32_t page = 1; page <= PageCount(); ++page) {
        region.pageNumber = page;
        // Stopping at the first refusal logs the limit once instead of once for each remaining
        // page.
        if (!AppendRegion(region)) {
            LogRegionLimit();
            return;
        }
    }
}

std::vector<std::int32_t> C_FixedPosSize_SelectionManager::GetSelectedPages() const {
    std::vector<std::int32_t> pages;
    pages.reserve(pageRegions.size());
    for (const auto& [page, onPage] : pageRegions) {
        if (!onPage.empty()) {
            pages.push_back(page);
        }
    }
    // The index is an unordered map: its keys are distinct but come in no useful order.
    std::sort(pages.begin(), pages.end());
    return pages;
}

void C_FixedPosSize_SelectionManager::MarkSelectedItems(std::int32_t first) {
    graphicsSelected = 0;
    if (creator == nullptr) {
        return;
    }
    // Read once, so pages made during the marking do not lengthen the loops.
    const std::int32_t highest = creator->highestPageNumber;
    // Starts at 1 whatever `first` is, and uses FindProcessedPage so that no page is made just to
    // have its flag cleared.
    for (std::int32_t page = 1; page <= highest; ++page) {
        if (S_Minimal_4_Conversion_Page* made = creator->FindProcessedPage(page)) {
            made->pageContent->wholePage = 0;
        }
    }
    for (std::int32_t page = first == -1 ? 1 : std::max(first, 1); page <= highest; ++page) {
        MarkPage(page);
    }
}

void C_FixedPosSize_SelectionManager::MarkPage(std::int32_t pageNumber) {
    // The regions are looked up before GetPage is called, so a page without any is not made for
    // nothing.
    const auto found = pageRegions.find(pageNumber);
    if (found == pageRegions.end()) {
        return;
    }
    S_Minimal_4_Conversion_Page* page = creator->GetPage(pageNumber);
    if (page == nullptr || !page->pageContent) {
        return;
    }
    S_FixedPosSize_PageContent& content = *page->pageContent;
    for (const RegionList::iterator& region : found->second) {
        if (region->wholePage != 0) {
            content.wholePage = 1;
        }
        // The item count bounds the walk, so a relinking fault cannot loop for ever.
        std::size_t budget = content.ItemCount();
        for (S_FixedPosSize_TextItem* item = content.items; item != nullptr && budget > 0;
             item = item->next, --budget) {
            // Marks add up over the regions: an item inside any one of them ends up selected, and
            // a later region does not undo it.
            if (item->empty == 0 && region->TakesItem(*item)) {
                item->selected = 1;
                graphicsSelected = item->isGraphic != 0 ? 1 : graphicsSelected;
            }
        }
    }
}

void C_FixedPosSize_SelectionManager::ClearItemMarks() {
    if (creator == nullptr) {
        return;
    }
    // Walks the creator's own page list, not the regions, so it also reaches pages whose regions
    // are gone. The contents' `wholePage` and `graphicsSelected` are left alone; MarkSelectedItems
    // resets them itself.
    for (S_Minimal_4_Conversion_Page* page = creator->head.get(); page != nullptr;
         page = page->next.get()) {
        if (!page->pageContent) {
            continue;
        }
        std::size_t budget = page->pageContent->ItemCount();
        for (S_FixedPosSize_TextItem* item = page->pageContent->items;
             item != nullptr && budget > 0; item = item->next, --budget) {
            item->selected = 0;
            item->selFirstChar = -1;
            item->selLastChar = -1;
        }
    }
}

void C_FixedPosSize_SelectionManager::ParsePageRange(std::string_view text,
                                                     std::int32_t filter,
                                                     const std::filesystem::path* templatePath,
                                                     double factor) {
    // A text that starts with a NUL character counts as empty too.
    if (text.empty() || text.front() == '\0') {
        return;
    }
    try {
        // Read on first use, once for the whole range: a long range must not read the file
        // once per page, and its damage is reported once.
        std::optional<std::optional<PageTemplate>> pageTemplate;
        bool selected = false;
        bool full = false;
        const auto select = [&](std::int32_t page) {
            // Set before the limit is looked at, so a range that named pages but met a full list
            // is logged as such and not reported as invalid.
            selected = true;
            if (full) {
                return;
            }
            if (templatePath == nullptr) {
                full = !SelectPage(page, factor);
                return;
            }
            // The outer optional tells whether the file has been read, the inner one whether that
            // gave a template. After a failed read the outer one is set, so the file is not tried
            // again, and the pages then add nothing.
            if (!pageTemplate) {
                pageTemplate = ReadPageTemplateFile(*templatePath);
            }
            full = *pageTemplate && !AppendPageTemplate(*this, **pageTemplate, page);
        };
        // Held in 64 bits like the scanned bounds, so large typed numbers are compared without
        // narrowing. The cast below is in range because the page is at most this count.
        const std::int64_t count = PageCount();
        ScanPageRangeText(text, [&](std::int64_t first, std::int64_t last) {
            if (first < 1 || first > count) {
                return;
            }
            // A range that runs past the end is cut: with 10 pages, 8 to 20 under filter 1 selects
            // 8 and 10. One that starts past the end was dropped above, and one whose last page is
            // below its first selects nothing.
            for (std::int64_t page = first; page <= std::min(last, count); ++page) {
                if (PassesFilter(page, filter)) {
                    select(static_cast<std::int32_t>(page));
                }
            }
        });
        if (full) {
            LogRegionLimit();
        }
        if (!selected) {
            ReportOrLogMessage(kInvalidRangeMessage, kErrorSeverity);
        }
    } catch (const std::exception&) {
        // An exception from scanning, from the template or from adding regions gives the same
        // message as an empty result. Regions added before it stay.
        ReportOrLogMessage(kInvalidRangeMessage, kErrorSeverity);
    }
}

} // namespace Vantrel::QST
