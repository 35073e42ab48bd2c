/*
 * Drives a selection manager over small in-memory documents and checks which regions it keeps, how
 * it counts them and which text items they mark. Selections enter as typed page ranges, whole
 * pages, or bands and rectangles drawn on a view that may be turned, and are stored as regions
 * with limits scaled by a factor. Marking is a second pass that carries those regions to the items
 * of the page contents, so the marking tests add and link their items first, then select, then
 * mark. The stored regions and the separate region count are checked side by side, because a
 * region blanked by a larger one stays stored but is no longer counted.
 */
#include "convert/model/C_FixedPosSize_SelectionManager.h"

#include "common/MessageCatalogue.h"
#include "common/RecordingMessageListener.h"
#include "convert/model/ConversionSwitches.h"
#include "convert/model/ScopedSwitch.h"
#include "convert/model/testing/PagedTestDocument.h"
#include "convert/model/testing/RecordingLogSink.h"
#include "convert/model/testing/TextItemFixture.h"

#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace Vantrel::QST {

namespace {

using Vantrel::Testing::AddItem;
using Vantrel::Testing::PagedTestCreator;
using Vantrel::Testing::PagedTestDocument;
using Region = S_FixedPosSize_SelectionRegion;
using Vantrel::Common::RecordingMessageListener;
using Vantrel::Common::ScopedMessageListener;

// Stands for a limit that was never worked out. The tests compare it exactly, so the manager has
// to store it unscaled and unrotated.
constexpr double kUnset = Region::kUnsetLimit;

// A document of `pages` pages with its creator and selection manager.
struct Selection {
    explicit Selection(std::int32_t pages,
                       std::int32_t rotation = 0,
                       std::size_t maxRegions = C_FixedPosSize_SelectionManager::kMaxRegions)
        : document(pages, 612, 792, rotation), creator(&document),
          manager(&document, &creator, maxRegions) {}

    // Gives each page once, so two regions on one page look like one here. Tests that must notice
    // a duplicate also check regionCount.
    std::vector<std::int32_t> Pages() const { return manager.GetSelectedPages(); }
    // GetPage makes a page that does not exist yet, so a mere call of this raises the highest page
    // made, which is as far as MarkSelectedItems works.
    S_FixedPosSize_PageContent& Content(std::int32_t page) {
        return *creator.GetPage(page)->pageContent;
    }

    // The order of these three members matters: the creator takes the document's address and the
    // manager takes both, so they are built in this order and destroyed in reverse.
    PagedTestDocument document;
    PagedTestCreator creator;
    C_FixedPosSize_SelectionManager manager;
};

// Both ends are included, so Range(2, 10) gives nine pages; a last page below the first gives an
// empty list.
std::vector<std::int32_t> Range(std::int32_t first, std::int32_t last) {
    std::vector<std::int32_t> pages;
    for (std::int32_t page = first; page <= last; ++page) {
        pages.push_back(page);
    }
    return pages;
}

std::u16string InvalidRangeText() {
    return std::u16string(Vantrel::Common::GetMessageText(66));
}

// One typed range against a ten-page document. As the cases show, filter 2 keeps every named page,
// 0 the odd ones and 1 the even ones; 5 is no filter and is reported like a bad range.
struct RangeCase {
    const char* name;
    // A view with its own length rather than a C string, so that a case can carry a NUL inside the
    // text.
    std::string_view text;
    std::int32_t filter;
    std::vector<std::int32_t> pages;
    // Kept apart from an empty page list, because empty text selects nothing and yet is no error.
    bool reported;
};

// The two ends of a range are treated differently: an end past the last page is cut to it, so
// "2-100" gives 2 to 10, while a start past it makes the range invalid, as in "12-14". Blanks
// inside a number are skipped, so "1 0" is page 10, and a second hyphen only moves the end, so
// "1-3-5" gives 1 to 5.
TEST(CFixedPosSizeSelectionManagerTest, ParsePageRangeSelectsTheNamedPagesThatPassTheFilter) {
    const std::vector<RangeCase> cases = {
        {"RangeAndSingle", "1-3, 5", 2, {1, 2, 3, 5}, false},
        {"OddPages", "1-3, 5", 0, {1, 3, 5}, false},
        {"EvenPages", "1-3, 5", 1, {2}, false},
        {"EndPastLastPage", "2-100", 2, Range(2, 10), false},
        {"PageOutOfRange", "12", 2, {}, true},
        {"BlankInsideNumber", "1 0", 2, {10}, false},
        {"OpenRangeAtEnd", "3-", 2, {}, true},
        {"ReversedRange", "5-2", 2, {}, true},
        {"StartOutOfRange", "12-14", 2, {}, true},
        {"PageZero", "0", 2, {}, true},
        {"Garbage", "abc;;", 2, {}, true},
        {"HugeNumber", "99999999999999999999999", 2, {}, true},
        {"HugeRangeEnd", "9-99999999999999999999999", 2, {9, 10}, false},
        {"SecondHyphen", "1-3-5", 2, Range(1, 5), false},
        {"LeadingHyphen", "-4", 2, {4}, false},
        {"OtherSeparators", "7;2", 2, {2, 7}, false},
        {"UnknownFilter", "1-10", 5, {}, true},
        {"StopsAtNul", std::string_view("4\0 5", 4), 2, {4}, false},
        {"Empty", "", 2, {}, false},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new document and manager for each case, since ParsePageRange keeps regions on pages it
        // does not name and they would leak into the next case.
        Selection selection(10);
        RecordingMessageListener listener;
        const ScopedMessageListener installed(listener);
        selection.manager.ParsePageRange(c.text, c.filter, nullptr, 2.0);
        EXPECT_EQ(selection.Pages(), c.pages);
        // No case names a page twice, so the count must equal the number of pages; a second region
        // on one page would show only here.
        EXPECT_EQ(selection.manager.regionCount, static_cast<std::int32_t>(c.pages.size()));
        if (c.reported) {
            // Guards the indexing below. A failure leaves the whole test, so the cases after it do
            // not run.
            ASSERT_EQ(listener.Entries().size(), 1U);
            EXPECT_EQ(listener.Entries()[0].text, InvalidRangeText());
            EXPECT_EQ(listener.Entries()[0].severity, 1U);
        } else {
            EXPECT_TRUE(listener.Entries().empty());
        }
    }
}

TEST(CFixedPosSizeSelectionManagerTest, ParsePageRangeReplacesOnlyTheNamedPages) {
    Selection selection(10);
    // With -1 as the page number, the region takes its number from the page passed in.
    selection.manager.AddRegion(selection.document.GetPage(2, 0), 10, 10, 50, 50, -1, 1.0, 3);
    selection.manager.AddRegion(selection.document.GetPage(3, 0), 10, 10, 50, 50, -1, 1.0, 3);
    selection.manager.ParsePageRange("2, 4", 2, nullptr, 2.0);
    EXPECT_EQ(selection.Pages(), (std::vector<std::int32_t>{2, 3, 4}));
    // The rectangle on page 2 gives way to a whole-page region instead of standing beside it:
    // pages 2, 3 and 4 make three regions, not four.
    EXPECT_EQ(selection.manager.regionCount, 3);
    for (const Region& region : selection.manager.Regions()) {
        SCOPED_TRACE(region.pageNumber);
        // Page 3 was not named, so it alone still holds its part-page region.
        EXPECT_EQ(region.wholePage, region.pageNumber == 3 ? 0 : 1);
    }
}

TEST(CFixedPosSizeSelectionManagerTest, AnUnattendedRunLogsTheInvalidRangeInsteadOfShowingIt) {
    Selection selection(3);
    RecordingMessageListener listener;
    const ScopedMessageListener installed(listener);
    Vantrel::Testing::RecordingLogSink log;
    // The switch is a global, so it is set through a scope object and not left on for the tests
    // that follow.
    const ScopedSwitch unattended(g_bUnattendedConversion, std::uint8_t{1});
    // The document has three pages, so page 7 makes the range invalid.
    selection.manager.ParsePageRange("7", 2, nullptr, 1.0);
    EXPECT_TRUE(listener.Entries().empty());
    ASSERT_EQ(log.Lines().size(), 1U);
    EXPECT_EQ(log.Lines()[0],
              "error: Invalid Selection Range - Please Enter a Valid Selection Range");
}

// The page is 612 by 792, so factor 2 gives a right limit of 1224 and an upper limit of 1584. A
// quarter turn in either direction swaps the two. Factor 0 gives no scale, so all four limits stay
// unset, yet the page is still selected.
TEST(CFixedPosSizeSelectionManagerTest, SelectPageTakesThePageBoxAtTheFactor) {
    struct Case {
        const char* name;
        std::int32_t rotation;
        double factor;
        double upper;
        double right;
    };
    const Case cases[] = {
        {"Upright", 0, 2.0, 1584.0, 1224.0},  {"QuarterTurn", 90, 2.0, 1224.0, 1584.0},
        {"HalfTurn", 180, 1.0, 792.0, 612.0}, {"NegativeQuarter", -90, 1.0, 612.0, 792.0},
        {"NoFactor", 0, 0.0, kUnset, kUnset},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This is the page's own rotation; the band and rectangle tests turn the view instead,
        // through viewRotation.
        Selection selection(2, c.rotation);
        EXPECT_TRUE(selection.manager.SelectPage(2, c.factor));
        ASSERT_EQ(selection.manager.Regions().size(), 1U);
        const Region& region = selection.manager.Regions().front();
        EXPECT_EQ(region.mode, Region::kWholePageMode);
        EXPECT_EQ(region.wholePage, 1);
        EXPECT_EQ(region.pageNumber, 2);
        EXPECT_EQ(region.upper, c.upper);
        EXPECT_EQ(region.right, c.right);
        EXPECT_EQ(region.lower, c.factor > 0 ? 0.0 : kUnset);
        EXPECT_EQ(region.left, c.factor > 0 ? 0.0 : kUnset);
    }
}

// Pages count from 1, so 0 and 3 are the nearest numbers outside a document of two pages.
TEST(CFixedPosSizeSelectionManagerTest, SelectPageIgnoresPagesTheDocumentDoesNotHave) {
    Selection selection(2);
    selection.manager.SelectPage(0, 1.0);
    selection.manager.SelectPage(3, 1.0);
    EXPECT_TRUE(selection.manager.Regions().empty());
    EXPECT_EQ(selection.manager.regionCount, 0);
}

// A band limits the page in height only; its sides lie 30000 to either side of an edge, far
// outside the page. On the half turn the drag from 100 to 200 is mirrored in the scaled height of
// 1584, giving 1384 to 1484, and the sides are mirrored in the width of 1224.
TEST(CFixedPosSizeSelectionManagerTest, ABandSpansThePageAcrossTheView) {
    struct Case {
        const char* name;
        std::int32_t viewRotation;
        double upper;
        double lower;
        double left;
        double right;
    };
    // A band dragged from y 100 to 200 (x 100 to 200 on a turned view) at factor 2.
    const Case cases[] = {
        {"Upright", 0, 200, 100, -30000, 30000},
        {"UpsideDown", 180, 1584 - 100, 1584 - 200, 1224 - 30000, 1224 + 30000},
        {"QuarterTurn", 90, 1584 - 100, 1584 - 200, -30000, 30000},
        {"ThreeQuarters", 270, 200, 100, 1224 - 30000, 1224 + 30000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Selection selection(1);
        selection.document.viewRotation = c.viewRotation;
        // Both corners use the same numbers on x and y, so one call serves the upright views,
        // where y sets the band, and the quarter turns, where x does.
        selection.manager.AddRegion(selection.document.GetPage(1, 0), 100, 100, 200, 200, -1, 2.0,
                                    Region::kBandMode);
        ASSERT_EQ(selection.manager.Regions().size(), 1U);
        const Region& band = selection.manager.Regions().front();
        EXPECT_EQ(band.upper, c.upper);
        EXPECT_EQ(band.lower, c.lower);
        EXPECT_EQ(band.left, c.left);
        EXPECT_EQ(band.right, c.right);
        EXPECT_EQ(band.rotation, c.viewRotation);
        EXPECT_EQ(band.highlighted, 0);
    }
}

// Limits are stored for the upright page, whatever way the view is turned. On the quarter turn the
// screen's x of 10 to 30 becomes a height of 200 - 30 = 170 to 200 - 10 = 190, and its y of 20 to
// 50 becomes left and right. A negative angle must match its positive equal, so -270 gives the
// same as 90.
TEST(CFixedPosSizeSelectionManagerTest, RectanglesUndoTheViewRotation) {
    struct Case {
        const char* name;
        std::int32_t viewRotation;
        double upper;
        double lower;
        double left;
        double right;
    };
    // A page 100 wide and 200 high; the rectangle (10, 20)-(30, 50) as the screen shows it.
    const Case cases[] = {
        {"Upright", 0, 50, 20, 10, 30},
        {"QuarterTurn", 90, 190, 170, 20, 50},
        {"MinusThreeQuarters", -270, 190, 170, 20, 50},
        {"HalfTurn", 180, 180, 150, 70, 90},
        {"MinusHalfTurn", -180, 180, 150, 70, 90},
        {"ThreeQuarters", 270, 30, 10, 50, 80},
        {"MinusQuarter", -90, 30, 10, 50, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PagedTestDocument document(1, 100, 200);
        document.viewRotation = c.viewRotation;
        // Adding regions works from the document alone here, so no creator is passed.
        C_FixedPosSize_SelectionManager manager(&document, nullptr);
        // The far corner comes first, as in a drag up and to the left; the limits must still come
        // out with lower below upper and left below right.
        manager.AddRegion(document.GetPage(1, 0), 30, 50, 10, 20, -1, 1.0, Region::kRectangleMode);
        ASSERT_EQ(manager.Regions().size(), 1U);
        const Region& rect = manager.Regions().front();
        EXPECT_EQ(rect.upper, c.upper);
        EXPECT_EQ(rect.lower, c.lower);
        EXPECT_EQ(rect.left, c.left);
        EXPECT_EQ(rect.right, c.right);
        EXPECT_EQ(rect.highlighted, 1);
    }
}

// Limits are cut to the page box at the region's factor, not to the unscaled page: at factor 2 the
// far corner ends at 612 * 2 = 1224 and 792 * 2 = 1584, and the negative corner at 0.
TEST(CFixedPosSizeSelectionManagerTest, RectanglesStayOnThePage) {
    Selection selection(1);
    selection.manager.AddRegion(selection.document.GetPage(1, 0), -50, -20, 5000, 9000, -1, 2.0,
                                Region::kRectangleMode);
    const Region& rect = selection.manager.Regions().front();
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.lower, 0);
    EXPECT_EQ(rect.right, 1224);
    EXPECT_EQ(rect.upper, 1584);
}

// Without a page there is no size or rotation to convert the corners with, so the limits stay
// unset. The region is still stored and counted under the number passed in.
TEST(CFixedPosSizeSelectionManagerTest, ARectangleWithoutAPageKeepsItsLimitsUnset) {
    Selection selection(3);
    selection.manager.AddRegion(nullptr, 10, 10, 20, 20, 3, 1.0, Region::kRectangleMode);
    const Region& rect = selection.manager.Regions().front();
    EXPECT_EQ(rect.pageNumber, 3);
    EXPECT_EQ(rect.upper, kUnset);
    EXPECT_EQ(rect.right, kUnset);
    EXPECT_EQ(selection.manager.regionCount, 1);
}

TEST(CFixedPosSizeSelectionManagerTest, NestedRectanglesKeepOnlyTheOuterOne) {
    Selection selection(2);
    auto* page = selection.document.GetPage(1, 0);
    C_FixedPosSize_SelectionManager& manager = selection.manager;
    manager.AddRegion(page, 100, 100, 200, 200, -1, 1.0, Region::kRectangleMode);
    manager.AddRegion(page, 120, 120, 180, 180, -1, 1.0, Region::kRectangleMode);
    // The second rectangle lies inside the first on the same page, so it is not stored at all.
    EXPECT_EQ(manager.Regions().size(), 1U);
    EXPECT_EQ(manager.regionCount, 1);
    // The same rectangle on another page is no duplicate.
    manager.AddRegion(selection.document.GetPage(2, 0), 120, 120, 180, 180, -1, 1.0,
                      Region::kRectangleMode);
    EXPECT_EQ(manager.regionCount, 2);
    manager.AddRegion(page, 50, 50, 250, 250, -1, 1.0, Region::kRectangleMode);
    // The outer rectangle is added and the inner one it covers is blanked in its place, not
    // erased: three regions are stored, but the count goes up by one and down by one.
    EXPECT_EQ(manager.Regions().size(), 3U);
    EXPECT_EQ(manager.regionCount, 2);
    const Region& blanked = manager.Regions().front();
    EXPECT_EQ(blanked.upper, kUnset);
    EXPECT_EQ(blanked.lower, kUnset);
    EXPECT_EQ(blanked.left, kUnset);
    EXPECT_EQ(blanked.right, kUnset);
    // A blanked region is counted out once, whatever is added later, and deleted without count.
    manager.AddRegion(page, 0, 0, 600, 700, -1, 1.0, Region::kRectangleMode);
    EXPECT_EQ(manager.regionCount, 2);
    manager.RemovePage(1);
    // Page 1 holds two blanked regions and one live one; removing them lowers the count by one
    // only, which leaves the rectangle on page 2.
    EXPECT_EQ(manager.regionCount, 1);
    EXPECT_EQ(selection.Pages(), std::vector<std::int32_t>{2});
}

// The rectangle already on page 2 must go, or the count would be 4. The new regions are made
// without a factor, so their limits stay unset.
TEST(CFixedPosSizeSelectionManagerTest, SelectAllPagesMakesOneWholePageRegionPerPage) {
    Selection selection(3);
    selection.manager.AddRegion(selection.document.GetPage(2, 0), 1, 1, 5, 5, -1, 1.0, 3);
    selection.manager.SelectAllPages();
    EXPECT_EQ(selection.manager.regionCount, 3);
    ASSERT_EQ(selection.manager.Regions().size(), 3U);
    std::int32_t expected = 1;
    for (const Region& region : selection.manager.Regions()) {
        EXPECT_EQ(region.pageNumber, expected++);
        EXPECT_EQ(region.mode, Region::kWholePageMode);
        EXPECT_EQ(region.wholePage, 1);
        EXPECT_EQ(region.factor, 0.0);
        EXPECT_EQ(region.upper, kUnset);
    }
    selection.manager.Clear();
    EXPECT_EQ(selection.manager.regionCount, 0);
    EXPECT_TRUE(selection.Pages().empty());
}

// Six pages against a limit of five: the fifth region is still taken and the sixth is refused.
TEST(CFixedPosSizeSelectionManagerTest, TheRegionLimitHoldsAtItsValue) {
    Selection selection(6, 0, 5);
    selection.manager.SelectAllPages();
    EXPECT_EQ(selection.manager.regionCount, 5);
    EXPECT_EQ(selection.Pages(), Range(1, 5));
    selection.manager.Clear();
    // Made after the first half, so that only lines logged by ParsePageRange are counted.
    Vantrel::Testing::RecordingLogSink log;
    selection.manager.ParsePageRange("1-6", 2, nullptr, 1.0);
    EXPECT_EQ(selection.manager.regionCount, 5);
    EXPECT_EQ(log.Lines().size(), 1U);
    // When the list is full the refusal comes back as false, and the region is not stored.
    EXPECT_FALSE(selection.manager.AppendRegion(Region{}));
}

// The regions are added out of order and page 5 twice, so the result has to be both sorted and
// freed of duplicates.
TEST(CFixedPosSizeSelectionManagerTest, GetSelectedPagesGivesEachPageOnceInOrder) {
    Selection selection(8);
    for (const std::int32_t page : {5, 2, 5, 7}) {
        selection.manager.AddRegion(nullptr, 0, 0, 0, 0, page, 1.0, Region::kBandMode);
    }
    EXPECT_EQ(selection.Pages(), (std::vector<std::int32_t>{2, 5, 7}));
}

TEST(CFixedPosSizeSelectionManagerTest, SelectAllThenMarkMarksEveryVisibleItem) {
    Selection selection(3);
    std::vector<S_FixedPosSize_TextItem*> visible;
    std::vector<S_FixedPosSize_TextItem*> hidden;
    for (std::int32_t page = 1; page <= 3; ++page) {
        S_FixedPosSize_PageContent& content = selection.Content(page);
        // The addresses are kept while further items are added, so AddItem must not move items it
        // has already made.
        visible.push_back(&AddItem(content, u"text", 10.0F * static_cast<float>(page)));
        // An item with empty text shows nothing, so even a whole-page selection must leave it
        // unmarked.
        hidden.push_back(&AddItem(content, u"", 300.0F));
        Vantrel::Testing::LinkItems(content, {visible.back(), hidden.back()});
    }
    selection.manager.SelectAllPages();
    // With -1 no starting page is set, so marking begins at page 1. The regions here have factor 0
    // and no limits: a whole-page region marks its items without needing a box.
    selection.manager.MarkSelectedItems(-1);
    for (std::size_t i = 0; i < visible.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(visible[i]->selected, 1);
        EXPECT_EQ(hidden[i]->selected, 0);
        EXPECT_EQ(selection.Content(static_cast<std::int32_t>(i) + 1).wholePage, 1);
    }
    EXPECT_EQ(selection.manager.graphicsSelected, 0);
}

// Items around the rectangle (100, 100)-(200, 200) in page units (drawn at factor 2).
TEST(CFixedPosSizeSelectionManagerTest, MarkSelectedItemsTakesItemsOverlappingTheRegion) {
    // The edges themselves do not count as overlap. An item at left 80 ends at 80 + 20 = 100, just
    // touching the region, and stays unmarked, while one at left 90 reaches 110 and is marked.
    // Vertically an item runs from baseline - 10 to baseline, so baseline 209 starts at 199 and
    // overlaps, but 210 starts at 200 and only touches.
    struct Case {
        const char* name;
        float left;
        float baseline;
        bool marked;
    };
    // AddItem makes items 10 high and 5 per character wide (here 4 characters: 20 wide).
    const Case cases[] = {
        {"Inside", 120, 150, true},          {"OverlapsLeftEdge", 90, 150, true},
        {"TouchesLeftEdge", 80, 150, false}, {"RightOfIt", 201, 150, false},
        {"OverlapsTop", 150, 105, true},     {"TouchesTop", 150, 100, false},
        {"OverlapsBottom", 150, 209, true},  {"TouchesBottom", 150, 210, false},
    };
    Selection selection(1);
    S_FixedPosSize_PageContent& content = selection.Content(1);
    std::vector<S_FixedPosSize_TextItem*> items;
    for (const Case& c : cases) {
        items.push_back(&AddItem(content, u"abcd", c.left, c.baseline));
    }
    Vantrel::Testing::LinkItems(content, items);
    // Drawn at factor 2, so marking has to divide the limits by the factor before comparing them
    // with the items, which are in page units.
    selection.manager.AddRegion(selection.document.GetPage(1, 0), 200, 200, 400, 400, -1, 2.0,
                                Region::kRectangleMode);
    selection.manager.MarkSelectedItems(-1);
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(items[i]->selected, cases[i].marked ? 1 : 0);
    }
    EXPECT_EQ(content.wholePage, 0);
}

TEST(CFixedPosSizeSelectionManagerTest, MarkSelectedItemsFollowsTheRegionsOnARotatedView) {
    // The screen rectangle (10, 20)-(30, 50) on a quarter-turned view of a 100 x 200 page covers
    // x 20..50 and y 170..190 of the upright page.
    PagedTestDocument document(1, 100, 200);
    document.viewRotation = 90;
    PagedTestCreator creator(&document);
    C_FixedPosSize_SelectionManager manager(&document, &creator);
    S_FixedPosSize_PageContent& content = *creator.GetPage(1)->pageContent;
    // Covers x 25 to 35 and y 175 to 185, wholly within the rotated-back region.
    S_FixedPosSize_TextItem& inside = AddItem(content, u"ab", 25, 185);
    // Covers x 12 to 22 and y 35 to 45, which the screen rectangle would hit if its rotation were
    // ignored. Its x range does overlap the true region, so only the y range keeps it out.
    S_FixedPosSize_TextItem& wouldBeUpright = AddItem(content, u"ab", 12, 45);
    Vantrel::Testing::LinkItems(content, {&inside, &wouldBeUpright});
    manager.AddRegion(document.GetPage(1, 0), 10, 20, 30, 50, -1, 1.0, Region::kRectangleMode);
    manager.MarkSelectedItems(-1);
    EXPECT_EQ(inside.selected, 1);
    EXPECT_EQ(wouldBeUpright.selected, 0);
}

TEST(CFixedPosSizeSelectionManagerTest, MarkSelectedItemsStartsAtTheFirstPageAndFlagsPictures) {
    Selection selection(3);
    S_FixedPosSize_TextItem& first = AddItem(selection.Content(1), u"one", 10);
    S_FixedPosSize_TextItem& picture = AddItem(selection.Content(2), u"p", 10);
    // The item has text too, so it is this flag that makes marking it set graphicsSelected.
    picture.isGraphic = 1;
    Vantrel::Testing::LinkItems(selection.Content(1), {&first});
    Vantrel::Testing::LinkItems(selection.Content(2), {&picture});
    selection.manager.SelectPage(1, 0);
    selection.manager.SelectPage(2, 0);
    // Page 1 is selected as well but lies before the starting page, so neither its item nor its
    // wholePage flag is touched.
    selection.manager.MarkSelectedItems(2);
    EXPECT_EQ(first.selected, 0);
    EXPECT_EQ(picture.selected, 1);
    EXPECT_EQ(selection.manager.graphicsSelected, 1);
    EXPECT_EQ(selection.Content(1).wholePage, 0);
    EXPECT_EQ(selection.Content(2).wholePage, 1);
}

TEST(CFixedPosSizeSelectionManagerTest, MarkSelectedItemsWorksUpToTheHighestPageMade) {
    Selection selection(4);
    // A leftover flag on a page without a region: marking must reset it. The call also makes page
    // 3 the highest page made.
    selection.Content(3).wholePage = 1;
    selection.manager.SelectPage(2, 0);
    selection.manager.SelectPage(4, 0);
    selection.manager.MarkSelectedItems(-1);
    // Page 2 is made for its region; page 4 lies beyond every page made and stays unmade.
    EXPECT_NE(selection.creator.FindProcessedPage(2), nullptr);
    EXPECT_EQ(selection.creator.FindProcessedPage(2)->pageContent->wholePage, 1);
    EXPECT_EQ(selection.creator.FindProcessedPage(3)->pageContent->wholePage, 0);
    // Page 1 is within reach but has no region, so marking does not make it.
    EXPECT_EQ(selection.creator.FindProcessedPage(1), nullptr);
    EXPECT_EQ(selection.creator.FindProcessedPage(4), nullptr);
}

// The limits are wide enough to take in any item, so only the factor can prevent marking. NaN
// fails every ordered comparison, so a test for factor <= 0 would let it through; the factor has
// to be proved greater than zero.
TEST(CFixedPosSizeSelectionManagerTest, RegionsWithoutAUsableFactorMarkNothing) {
    Selection selection(1);
    S_FixedPosSize_TextItem& item = AddItem(selection.Content(1), u"abc", 10);
    Vantrel::Testing::LinkItems(selection.Content(1), {&item});
    Region region;
    region.pageNumber = 1;
    region.mode = Region::kRectangleMode;
    region.lower = -1e9;
    region.left = -1e9;
    region.upper = 1e9;
    region.right = 1e9;
    for (const double factor : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
        region.factor = factor;
        // Leaves one region for each pass, so that the factor being tried is the only one in play.
        selection.manager.Clear();
        // Appended directly, because AddRegion would work out the limits itself from corners and a
        // page.
        selection.manager.AppendRegion(region);
        selection.manager.MarkSelectedItems(-1);
        EXPECT_EQ(item.selected, 0);
    }
}

// No region is ever added: the reset goes by the pages the creator has made, not by what is
// selected. The character range goes back to -1 at both ends, since 0 would be a valid first
// character.
TEST(CFixedPosSizeSelectionManagerTest, ClearItemMarksResetsEveryProcessedPage) {
    Selection selection(2);
    std::vector<S_FixedPosSize_TextItem*> items;
    for (std::int32_t page = 1; page <= 2; ++page) {
        S_FixedPosSize_TextItem& item = AddItem(selection.Content(page), u"abc", 10);
        item.selected = 1;
        item.selFirstChar = 1;
        item.selLastChar = 2;
        Vantrel::Testing::LinkItems(selection.Content(page), {&item});
        items.push_back(&item);
    }
    selection.manager.ClearItemMarks();
    for (const S_FixedPosSize_TextItem* item : items) {
        EXPECT_EQ(item->selected, 0);
        EXPECT_EQ(item->selFirstChar, -1);
        EXPECT_EQ(item->selLastChar, -1);
    }
}

} // namespace

} // namespace Vantrel::QST
