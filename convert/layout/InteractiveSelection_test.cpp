/*
 * Checks the interactive selection on a small two-page document whose scales are set by hand, so
 * that expected positions can be worked out: one page point is 2 view units or 3 device pixels. A
 * test adds items or stored regions, sets the band and draws; the outcome is then read from the
 * flags of items and regions, the draw's band fields, the returned token, the paint regions and
 * the pixels of a device context. Flags and the last drawn band stay in the fixture between calls,
 * so the order of calls within a test matters.
 */
#include "convert/layout/InteractiveSelection.h"

#include "convert/model/C_FixedPosSize_SelectionManager.h"
#include "convert/model/testing/PagedTestDocument.h"
#include "convert/model/testing/TestDraw.h"
#include "convert/model/testing/TextItemFixture.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Matrix.h"
#include "platform/gfx/Region.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace Vantrel::QST {

namespace {

using Vantrel::Platform::Gfx::Argb;
using Vantrel::Platform::Gfx::DeviceContext;
using Vantrel::Platform::Gfx::Matrix;
using Vantrel::Platform::Gfx::RectF;
using Vantrel::Platform::Gfx::Region;
using Vantrel::Testing::AddItem;
using Vantrel::Testing::PagedTestCreator;
using Vantrel::Testing::PagedTestDocument;
using Vantrel::Testing::TestDraw;
using SelectionRegion = S_FixedPosSize_SelectionRegion;

// Outlines are drawn by inversion, so in these tests a pixel inverted an odd number of times reads
// white, and one left alone or inverted twice reads black.
constexpr Argb kBlack = 0xFF000000U;
constexpr Argb kWhite = 0xFFFFFFFFU;

// Four empty paint regions and the set handed to DrawSelection.
struct PaintRegions {
    // DrawSelection only unites rectangles into these regions and does not clear them first. They
    // must therefore start empty, and a test that compares two drawings makes a new PaintRegions
    // for each.
    PaintRegions() {
        for (Region* region : {&all, &kept, &added, &removed}) {
            region->MakeEmpty();
        }
    }
    // The set points at this object's members, so the object must outlive the call it is passed
    // to. The order follows S_SelectionPaintRegions: all, kept, added, removed.
    [[nodiscard]] S_SelectionPaintRegions Set() { return {&all, &kept, &added, &removed}; }
    Region all;
    Region kept;
    Region added;
    Region removed;
};

bool IsEmpty(const Region& region) {
    return region.IsEmpty(Matrix());
}

// Page 1 of a two-page document, 100 x 200 points, drawn at 2 view units per point and 1.5
// device pixels per view unit.
class InteractiveSelectionTest : public ::testing::Test {
  protected:
    InteractiveSelectionTest()
        : document(2, 100, 200), creator(&document), manager(&document, &creator),
          draw(&document, &creator, &manager) {
        content = creator.GetPage(1)->pageContent.get();
        draw.pageContent = content;
        draw.pageObject = document.GetPage(1, 0);
        draw.itemScale = 2.0;
        draw.resolutionFactor = 1.5;
        // The page extents are the 100 x 200 points times itemScale. The view rotation is mapped
        // within them, so a test that changes itemScale has to change them as well.
        draw.pageWidth = 200.0;
        draw.pageHeight = 400.0;
    }

    // Adds an upright item (10 high, 5 per character) and relinks the page's list.
    S_FixedPosSize_TextItem& Add(std::u16string_view text, float left, float baseline) {
        S_FixedPosSize_TextItem& item = AddItem(*content, text, left, baseline);
        // The glyph height is scaled by resolutionFactor alone, not by itemScale, so it becomes 15
        // device pixels in the widening of an item's rectangle.
        item.lastGlyphHeight = 10.0F;
        items.push_back(&item);
        Vantrel::Testing::LinkItems(*content, items);
        return item;
    }

    // The corners may come in any order. In band mode the pair that runs across the view is
    // overwritten by the drawing, which is why the band tests can pass 0 for it.
    void SetBand(float x1, float y1, float x2, float y2) {
        draw.bandX1 = x1;
        draw.bandY1 = y1;
        draw.bandX2 = x2;
        draw.bandY2 = y2;
    }

    // Without a device context only inSelection is worked out; the items' highlighted flags and
    // the paint regions stay as they were. Tests that check those must pass one.
    std::int32_t Draw(std::int32_t mode,
                      DeviceContext* dc = nullptr,
                      std::optional<S_SelectionPaintRegions> paint = std::nullopt,
                      bool dragging = false,
                      bool wholeRects = false) {
        return DrawSelection(draw, dc, mode, 0, 0, dragging, wholeRects,
                             paint.value_or(S_SelectionPaintRegions{}));
    }

    // Members are constructed in this order, and each later one takes the addresses of earlier
    // ones, so the order must be kept.
    PagedTestDocument document;
    PagedTestCreator creator;
    C_FixedPosSize_SelectionManager manager;
    TestDraw draw;
    S_FixedPosSize_PageContent* content = nullptr;
    std::vector<S_FixedPosSize_TextItem*> items;
};

TEST_F(InteractiveSelectionTest, BeginSelectionTurnsDevicePointsIntoViewUnits) {
    draw.resolutionFactor = 2.0;
    float x = 0;
    float y = 0;
    BeginSelection(draw, 300, 250, 100, 50, x, y);
    EXPECT_EQ(x, 100.0F);
    EXPECT_EQ(y, 100.0F);
    EXPECT_EQ(draw.tracking, 1);
    // With a factor of 0 there is nothing to divide by, so the out values keep the 100 from the
    // first call.
    draw.resolutionFactor = 0;
    BeginSelection(draw, 900, 900, 0, 0, x, y);
    EXPECT_EQ(x, 100.0F);
}

TEST_F(InteractiveSelectionTest, TheBandSpansThePageAcrossTheView) {
    SetBand(5, 10, 7, 20);
    (void)Draw(SelectionRegion::kBandMode);
    EXPECT_EQ(draw.bandX1, -30000.0F);
    EXPECT_EQ(draw.bandX2, 30000.0F);
    EXPECT_EQ(draw.bandY1, 10.0F);
    document.viewRotation = -90;
    SetBand(5, 10, 7, 20);
    // The band is stretched before the page content is looked at, so its corners change even
    // though the call returns 0.
    draw.pageContent = nullptr;
    EXPECT_EQ(Draw(SelectionRegion::kBandMode), 0);
    EXPECT_EQ(draw.bandX1, 5.0F);
    EXPECT_EQ(draw.bandY1, -30000.0F);
    EXPECT_EQ(draw.bandY2, 30000.0F);
}

TEST_F(InteractiveSelectionTest, ItemsFollowTheBandIntoAndOutOfTheHighlight) {
    auto dc = DeviceContext::CreatePixels(400, 700);
    ASSERT_TRUE(dc);
    S_FixedPosSize_TextItem& upper = Add(u"abcd", 10, 50);  // view y 80..100
    S_FixedPosSize_TextItem& lower = Add(u"abcd", 10, 150); // view y 280..300
    draw.tracking = 1;
    SetBand(0, 70, 0, 110);
    {
        PaintRegions paint;
        // The token is the sum of baseline and left over the items inside, here 50 + 10 for the
        // upper item.
        EXPECT_NE(Draw(SelectionRegion::kBandMode, &*dc, paint.Set()), 0);
        EXPECT_EQ(upper.highlighted, 1);
        EXPECT_EQ(lower.highlighted, 0);
        EXPECT_FALSE(IsEmpty(paint.added));
        EXPECT_TRUE(IsEmpty(paint.kept));
        EXPECT_EQ(paint.all.GetBounds(), paint.added.GetBounds());
    }
    {
        // Same band again: the item is already highlighted, so its rectangle moves from added to
        // kept.
        PaintRegions paint;
        (void)Draw(SelectionRegion::kBandMode, &*dc, paint.Set());
        EXPECT_FALSE(IsEmpty(paint.kept));
        EXPECT_TRUE(IsEmpty(paint.added));
        EXPECT_TRUE(IsEmpty(paint.removed));
        EXPECT_EQ(paint.all.GetBounds(), paint.kept.GetBounds());
    }
    SetBand(0, 270, 0, 310);
    {
        PaintRegions paint;
        (void)Draw(SelectionRegion::kBandMode, &*dc, paint.Set());
        EXPECT_EQ(upper.highlighted, 0);
        EXPECT_EQ(lower.highlighted, 1);
        EXPECT_FALSE(IsEmpty(paint.removed));
        // The area of all items inside leaves out the item just removed, so a view that repaints
        // has to use the removed region too.
        EXPECT_EQ(paint.all.GetBounds(), paint.added.GetBounds());
        EXPECT_NE(paint.removed.GetBounds(), paint.added.GetBounds());
    }
}

TEST_F(InteractiveSelectionTest, TheBandFollowsTheViewRotation) {
    // Turned a quarter, the upright view box x 20..40, y 80..100 shows at x 300..320, y 20..40.
    document.viewRotation = 90;
    S_FixedPosSize_TextItem& item = Add(u"abcd", 10, 50);
    draw.tracking = 1;
    struct Case {
        float x1;
        float x2;
        bool inside;
    };
    // Touching is enough: the last band starts at 310, halfway through the item's 300 to 320, and
    // still takes it.
    for (const Case& c : {Case{290, 330, true}, Case{0, 50, false}, Case{310, 400, true}}) {
        SCOPED_TRACE(c.x1);
        SetBand(c.x1, 0, c.x2, 0);
        (void)Draw(SelectionRegion::kBandMode);
        EXPECT_EQ(item.inSelection, c.inside ? 1 : 0);
    }
}

TEST_F(InteractiveSelectionTest, RegionsOfThePageSelectItemsAndAddThemToTheToken) {
    S_FixedPosSize_TextItem& first = Add(u"ab", 10, 50);
    S_FixedPosSize_TextItem& second = Add(u"ab", 30, 150);
    // A band region on page 2 and one on page 1 covering page y 140..160 (drawn at factor 2).
    manager.AddRegion(document.GetPage(2, 0), 0, 0, 0, 400, -1, 2.0, SelectionRegion::kBandMode);
    manager.AddRegion(document.GetPage(1, 0), 0, 280, 0, 320, -1, 2.0, SelectionRegion::kBandMode);
    // The draw is not tracking, so only the region selects. Its view limits 280 to 320 at factor 2
    // are 140 to 160 on the page, which takes the second item: 150 + 30 = 180. The region itself
    // adds nothing to the token, since the page has items.
    EXPECT_EQ(Draw(SelectionRegion::kBandMode), 180);
    EXPECT_EQ(first.inSelection, 0);
    EXPECT_EQ(second.inSelection, 1);
    manager.SelectPage(1, 0);
    // The whole page now takes both items. An item counts once however many regions take it, so
    // the first adds 50 + 10 and the second its 180 as before.
    EXPECT_EQ(Draw(SelectionRegion::kBandMode), 60 + 180);
    EXPECT_EQ(first.inSelection, 1);
}

TEST_F(InteractiveSelectionTest, APartialSelectionKeepsItsCharactersUntilTracked) {
    S_FixedPosSize_TextItem& item = Add(u"abcd", 10, 50);
    item.selFirstChar = 1;
    item.selLastChar = 2;
    auto dc = DeviceContext::CreatePixels(400, 700);
    PaintRegions paint;
    (void)DrawSelection(draw, &*dc, SelectionRegion::kBandMode, 5, 7, false, false, paint.Set());
    EXPECT_EQ(item.inSelection, 1);
    EXPECT_EQ(item.selFirstChar, 1);
    // Characters 1 and 2 span x 15..25, the box y 40..50; times 3 device pixels per page unit,
    // widened for the glyph height (15 pixels): top +1.5, right +1.5, bottom +6; origin (5, 7).
    EXPECT_EQ(paint.all.GetBounds(), (RectF{50, 128.5, 31.5, 34.5}));
    // The band at y 0 to 1 misses the item at 80 to 100. It is still taken, because the character
    // range is tested before tracking resets it to -1; another call with this band would drop it.
    draw.tracking = 1;
    SetBand(0, 0, 0, 1);
    (void)Draw(SelectionRegion::kBandMode);
    EXPECT_EQ(item.inSelection, 1);
    EXPECT_EQ(item.selFirstChar, -1);
    EXPECT_EQ(item.selLastChar, -1);
}

TEST_F(InteractiveSelectionTest, PicturesAreNotWidened) {
    S_FixedPosSize_TextItem& picture = Add(u"p", 10, 50);
    picture.isGraphic = 1;
    manager.SelectPage(1, 0);
    auto dc = DeviceContext::CreatePixels(400, 700);
    PaintRegions paint;
    (void)Draw(SelectionRegion::kBandMode, &*dc, paint.Set());
    // The plain box of one character, x 10 to 15 and y 40 to 50, times 3. The glyph height set by
    // Add has no effect on a graphic.
    EXPECT_EQ(paint.all.GetBounds(), (RectF{30, 120, 15, 30}));
}

TEST_F(InteractiveSelectionTest, RectanglesOfThePageAreShownOnce) {
    auto dc = DeviceContext::CreatePixels(400, 700);
    // View (20, 20)-(60, 60): device 30..90.
    manager.AddRegion(document.GetPage(1, 0), 20, 20, 60, 60, -1, 2.0,
                      SelectionRegion::kRectangleMode);
    manager.AddRegion(document.GetPage(2, 0), 20, 20, 60, 60, -1, 2.0,
                      SelectionRegion::kRectangleMode);
    // A region already marked as highlighted is not inverted again, so the mark has to be off for
    // the first drawing to show it.
    ClearHighlights(draw);
    manager.ForEachRegionOfPage(2, [](SelectionRegion& region) { region.highlighted = 1; });
    // Only the region of page 1 counts towards the token. The one on page 2 was marked by hand
    // above to show that drawing another page takes its mark away.
    EXPECT_EQ(Draw(SelectionRegion::kRectangleMode, &*dc), 1);
    EXPECT_EQ(dc->GetPixel(50, 50), kWhite);
    EXPECT_EQ(dc->GetPixel(95, 50), kBlack);
    EXPECT_EQ(manager.Regions().front().highlighted, 1);
    EXPECT_EQ(manager.Regions().back().highlighted, 0);
    // Shown already: not inverted again.
    EXPECT_EQ(Draw(SelectionRegion::kRectangleMode, &*dc), 1);
    EXPECT_EQ(dc->GetPixel(50, 50), kWhite);
    // Drawn at another rotation than the view's now: no longer shown.
    document.viewRotation = 180;
    // The region took on the view's rotation when it was shown, so at 180 it no longer matches: it
    // loses its mark and adds nothing to the token.
    EXPECT_EQ(Draw(SelectionRegion::kRectangleMode, &*dc), 0);
    EXPECT_EQ(manager.Regions().front().highlighted, 0);
}

TEST_F(InteractiveSelectionTest, ADraggedRectangleShowsOnlyItsFreshBand) {
    auto dc = DeviceContext::CreatePixels(400, 700);
    S_FixedPosSize_TextItem& item = Add(u"ab", 10, 50);
    item.inSelection = 1;
    draw.tracking = 1;
    draw.bandFresh = 1;
    SetBand(10, 10, 50, 30);
    EXPECT_NE(Draw(SelectionRegion::kRectangleMode, &*dc, std::nullopt, true), 0);
    EXPECT_EQ(dc->GetPixel(20, 20), kWhite);
    EXPECT_EQ(dc->GetPixel(80, 20), kBlack);
    EXPECT_EQ(draw.bandFresh, 0);
    // bandRect holds the four edges, not a width and height: 10, 10, 50 and 30 times 1.5.
    EXPECT_EQ(draw.bandRect, (std::array<std::int32_t, 4>{15, 15, 75, 45}));
    // The drawing ends after the band, before the items' inSelection flags are reset.
    EXPECT_EQ(item.inSelection, 1);
    // Later drags do not invert again.
    SetBand(10, 10, 60, 30);
    (void)Draw(SelectionRegion::kRectangleMode, &*dc, std::nullopt, true);
    // The wider band reaches device x 90 and would cover this pixel, but bandFresh was cleared by
    // the first drawing.
    EXPECT_EQ(dc->GetPixel(80, 20), kBlack);
}

TEST_F(InteractiveSelectionTest, MovingTheRectangleMovesItsOutlineAndBackRemovesIt) {
    auto dc = DeviceContext::CreatePixels(400, 700);
    draw.tracking = 1;
    draw.bandFresh = 1;
    SetBand(10, 10, 50, 30); // device 15..75 x 15..45
    (void)Draw(SelectionRegion::kRectangleMode, &*dc, std::nullopt, true);
    // A copy is needed, since the later drawings change the pixels of the same context.
    const std::vector<std::uint32_t> fresh(dc->PremultipliedPixels().begin(),
                                           dc->PremultipliedPixels().end());
    SetBand(30, 20, 70, 40); // device 45..105 x 30..60
    EXPECT_NE(Draw(SelectionRegion::kRectangleMode, &*dc), 0);
    EXPECT_EQ(dc->GetPixel(20, 20), kBlack);  // left the band
    EXPECT_EQ(dc->GetPixel(50, 35), kWhite);  // in both
    EXPECT_EQ(dc->GetPixel(100, 55), kWhite); // joined the band
    EXPECT_EQ(draw.lastY1, 20.0F);
    SetBand(10, 10, 50, 30);
    (void)Draw(SelectionRegion::kRectangleMode, &*dc);
    // Inverting the difference of the two bands on the way there and again on the way back cancels
    // out, so every pixel must match.
    EXPECT_TRUE(std::equal(fresh.begin(), fresh.end(), dc->PremultipliedPixels().begin()));
    // Whole rectangles give the same picture.
    SetBand(30, 20, 70, 40);
    (void)Draw(SelectionRegion::kRectangleMode, &*dc, std::nullopt, false, true);
    EXPECT_EQ(dc->GetPixel(20, 20), kBlack);
    // With whole rectangles the overlap is inverted twice, once for the old band and once for the
    // new, and so stays white.
    EXPECT_EQ(dc->GetPixel(50, 35), kWhite);
    EXPECT_EQ(dc->GetPixel(100, 55), kWhite);
}

TEST_F(InteractiveSelectionTest, AHiddenOutlineIsNotErasedAndLaterBandsStayOnThePage) {
    auto dc = DeviceContext::CreatePixels(400, 700);
    draw.tracking = 1;
    SetBand(10, 10, 50, 30);
    (void)Draw(SelectionRegion::kRectangleMode, &*dc);
    EXPECT_EQ(dc->GetPixel(20, 20), kWhite);
    draw.bandHidden = 1;
    SetBand(60, 10, 1000, -40); // beyond the page: kept within 0..200 x 0..400
    (void)Draw(SelectionRegion::kRectangleMode, &*dc);
    // Clamping starts with the second band, because lastY1 then no longer holds the value that
    // stands for no band. The right limit is 100 points times itemScale.
    EXPECT_EQ(draw.bandX2, 200.0F);
    EXPECT_EQ(draw.bandY2, 0.0F);
    EXPECT_EQ(dc->GetPixel(20, 20), kWhite); // the hidden outline was left alone
    EXPECT_EQ(draw.bandHidden, 0);
}

TEST_F(InteractiveSelectionTest, RegionsInsideTheRectangleBandAreNotInvertedOverIt) {
    // The region shows at device 30..90 in both directions.
    manager.AddRegion(document.GetPage(1, 0), 20, 20, 60, 60, -1, 2.0,
                      SelectionRegion::kRectangleMode);
    struct Case {
        const char* name;
        float bandLeft;
        Argb inTheBand;
        Argb belowTheBand;
    };
    // The band reaches down to device 60; below it only the region's own inversion shows, and
    // where both were inverted the page shows again.
    const Case cases[] = {{"Covered", 18, kWhite, kBlack}, {"LeftEdgeOutside", 30, kBlack, kWhite}};
    // Across, the band must contain the region to within 3 view units; down, it only has to reach
    // it. With the left edge at 18 the region's 20 to 60 fits and is marked without being
    // inverted. At 30 it begins too far left, so it is inverted over the band.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto dc = DeviceContext::CreatePixels(400, 700);
        ClearHighlights(draw);
        // The draw outlives each case while the context is new, so the last band and its device
        // rectangle are reset; otherwise the second case would try to erase an outline this
        // context never had.
        draw.lastY1 = -100000.0F;
        draw.bandRect = {};
        draw.tracking = 1;
        SetBand(c.bandLeft, 18, 62, 40);
        (void)Draw(SelectionRegion::kRectangleMode, &*dc);
        EXPECT_EQ(manager.Regions().front().highlighted, 1);
        EXPECT_EQ(dc->GetPixel(60, 50), c.inTheBand);
        EXPECT_EQ(dc->GetPixel(60, 75), c.belowTheBand);
    }
}

TEST_F(InteractiveSelectionTest, ClearHighlightsClearsRegionsAndItems) {
    S_FixedPosSize_TextItem& item = Add(u"ab", 10, 50);
    item.highlighted = 1;
    manager.AddRegion(document.GetPage(1, 0), 1, 1, 5, 5, -1, 2.0, SelectionRegion::kRectangleMode);
    // Only the flags are cleared and nothing is drawn, so a view that still shows the highlights
    // has to repaint them itself.
    ClearHighlights(draw);
    EXPECT_EQ(item.highlighted, 0);
    EXPECT_EQ(manager.Regions().front().highlighted, 0);
}

} // namespace

} // namespace Vantrel::QST
