#pragma once

#include "convert/model/S_FixedPosSize_SelectionRegion.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <list>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Vantrel::QST {

class C_FixedPosSize_Creator;
class C_FixedPosSize_Document;
class C_Minimal_4_Conversion_PageTreeNode_or_Page;

// The user's selection in one document: a list of regions (whole pages, bands, rectangles), each
// on one page, kept in the order they were added, with the operations that build it from the
// view's drags, page clicks and typed ranges and that mark the text items inside it before a
// writer runs. Regions are owned here; the list may only change through the manager (visitors
// may change a region's highlight and rotation). The document and creator are borrowed and must
// outlive it. One thread.
class C_FixedPosSize_SelectionManager {
  public:
    using RegionList = std::list<S_FixedPosSize_SelectionRegion>;

    // Far beyond a select-all of any real document (about 120 MB of regions at the limit); it
    // bounds what a page template laid over a long range can make. Regions past it are refused.
    static constexpr std::size_t kMaxRegions = 1'000'000;
    // The program message of a page range that selects nothing.
    static constexpr std::uint32_t kInvalidRangeMessage = 66;

    // `maxRegions` replaces kMaxRegions (tests of the limit).
    C_FixedPosSize_SelectionManager(C_FixedPosSize_Document* document,
                                    C_FixedPosSize_Creator* creator,
                                    std::size_t maxRegions = kMaxRegions);

    // Adds a band (mode 1) or a rectangle (mode 3) drawn from (x1, y1) to (x2, y2) in view units
    // of `factor` per page unit, on the page object's page (else on `pageNumber`). A band spans
    // the page across; a rectangle is kept on the page (without a page object its limits stay
    // unset). A region inside another of its page is dropped; regions inside it are blanked.
    void AddRegion(const C_Minimal_4_Conversion_PageTreeNode_or_Page* page,
                   std::int32_t x1,
                   std::int32_t y1,
                   std::int32_t x2,
                   std::int32_t y2,
                   std::int32_t pageNumber,
                   double factor,
                   std::int32_t mode);
    // Appends a region as it is and counts it (unless it is blanked); false, and nothing added,
    // when the list holds the most regions allowed.
    bool AppendRegion(const S_FixedPosSize_SelectionRegion& region);
    // Deletes every region; regionCount 0.
    void Clear();
    // Deletes every region of the page.
    void RemovePage(std::int32_t pageNumber);
    // Replaces the regions of a page (1 to the page count; others are ignored) by one
    // whole-page region, with the page's box as its limits when `factor` is positive. False only
    // when the region limit refused the new region (the page then has none).
    bool SelectPage(std::int32_t pageNumber, double factor);
    // One whole-page region (limits unset, factor 0) for every page, and nothing else.
    void SelectAllPages();
    // Sets `selected` on every non-empty item inside a region, on the processed pages from
    // `first` (-1 for 1) to the creator's highest page made; whole-page regions also set the
    // page content's `wholePage`, which is cleared on every processed page first. Pages with
    // regions are made through the creator's GetPage when they do not exist yet.
    void MarkSelectedItems(std::int32_t first);
    // Clears `selected`, `selFirstChar` and `selLastChar` on every item of every processed page.
    void ClearItemMarks();
    // Selects the pages of a typed range (ScanPageRangeText) that pass the filter (0 odd pages,
    // 1 even pages, 2 all pages, anything else none): each through the page template when a path
    // is given (read once for the whole range), else through SelectPage. Regions of pages not
    // named stay. A text that selects nothing reports message 66; an empty text does nothing.
    void ParsePageRange(std::string_view text,
                        std::int32_t filter,
                        const std::filesystem::path* templatePath,
                        double factor);
    // The distinct page numbers of all regions (blanked ones included), ascending.
    [[nodiscard]] std::vector<std::int32_t> GetSelectedPages() const;

    [[nodiscard]] const RegionList& Regions() const { return regions; }
    // Calls visit(region&) for every region in list order.
    template <typename Visit> void ForEachRegion(Visit&& visit) {
        for (S_FixedPosSize_SelectionRegion& region : regions) {
            visit(region);
        }
    }
    // Calls visit(region&) for every region of one page in list order.
    template <typename Visit> void ForEachRegionOfPage(std::int32_t pageNumber, Visit&& visit) {
        const auto found = pageRegions.find(pageNumber);
        if (found == pageRegions.end()) {
            return;
        }
        for (const RegionList::iterator& region : found->second) {
            visit(*region);
        }
    }

    C_FixedPosSize_Document* document = nullptr;
    C_FixedPosSize_Creator* creator = nullptr;
    // Live regions: blanked regions stay in the list but no longer count.
    std::int32_t regionCount = 0;
    // Set by MarkSelectedItems when it marked a picture item.
    std::uint8_t graphicsSelected = 0;

  private:
    [[nodiscard]] std::int32_t ViewRotation() const;
    [[nodiscard]] std::int32_t PageCount() const;
    // Whether a region of its page already holds the new one; blanks those the new one holds.
    [[nodiscard]] bool SettleOverlaps(const S_FixedPosSize_SelectionRegion& added);
    void MarkPage(std::int32_t pageNumber);

    std::size_t maxRegions;
    RegionList regions;
    // The regions of each page in list order, so page-wise work does not walk the whole list.
    std::unordered_map<std::int32_t, std::vector<RegionList::iterator>> pageRegions;
};

} // namespace Vantrel::QST
