/*
 * Pins down the arithmetic of page scrolling and zooming with plain values, without a window. Each
 * page takes 21 scroll positions, 0 to 20 within the page, and the expected numbers in the scroll
 * tests follow from that. Keys run from a table of starting states, while wheel and page commands
 * run as one sequence in which each step starts from the state the last one left. The zoom test
 * covers stepping, typed text and fitting to a window.
 */
#include "app/view/ViewScroll.h"
#include "app/view/ViewZoom.h"

#include <gtest/gtest.h>
#include <string>

namespace Vantrel::QST {
namespace {

// One key press: the state before it, whether ApplyViewKey should report a move, and both
// positions afterwards. The positions are checked for refused keys too, which must leave them
// alone.
struct KeyCase {
    const char* name;
    S_ViewScroll before;
    ViewKey key;
    bool moves;
    std::int32_t scrollPos;
    std::int32_t hScrollPos;
};

// A 5-page document: positions 0 .. 104.
S_ViewScroll At(std::int32_t pos, bool taller = false, bool wider = false, std::int32_t h = 10) {
    S_ViewScroll scroll;
    // Five pages of 21 positions end at 5 * 21 - 1 = 104, and the pages start at 0, 21, 42, 63 and
    // 84.
    scroll.scrollMax = ScrollMaxFor(5);
    scroll.scrollPos = pos;
    scroll.pageTaller = taller;
    scroll.pageWider = wider;
    scroll.hScrollPos = h;
    return scroll;
}

TEST(ViewScrollTest, KeysMoveAsTheScrollGeometrySays) {
    // On a fitting page, keys jump between page starts; on a taller one they stop at its edges
    // first. Position 47 is 5 into page 3 (47 - 42), so page up goes to 42, while from 42 itself
    // it goes to 41, the bottom of page 2.
    const KeyCase cases[] = {
        {"page down on a fitting page goes to the next", At(0), ViewKey::PageDown, true, 21, 10},
        {"page down on a taller page goes to its bottom", At(0, true), ViewKey::PageDown, true, 20,
         10},
        {"then to the top of the next", At(20, true), ViewKey::PageDown, true, 21, 10},
        {"page down at the end does nothing", At(104), ViewKey::PageDown, false, 104, 10},
        {"page up on a fitting page goes to the previous", At(42), ViewKey::PageUp, true, 41, 10},
        {"page up at a taller page's top goes to the previous bottom", At(42, true),
         ViewKey::PageUp, true, 41, 10},
        {"page up inside a taller page goes to its top", At(47, true), ViewKey::PageUp, true, 42,
         10},
        {"page up at 0 does nothing", At(0), ViewKey::PageUp, false, 0, 10},
        {"home on page 1 does nothing", At(20), ViewKey::Home, false, 20, 10},
        {"home from page 3", At(50), ViewKey::Home, true, 0, 10},
        {"end on the last page does nothing", At(84), ViewKey::End, false, 84, 10},
        {"end from page 1 shows the last page's top", At(0), ViewKey::End, true, 84, 10},
        {"down on a fitting page is a page", At(0), ViewKey::Down, true, 21, 10},
        {"down on a taller page is a position", At(0, true), ViewKey::Down, true, 1, 10},
        {"up at 0 does nothing", At(0, true), ViewKey::Up, false, 0, 10},
        {"left when the page fits does nothing", At(0), ViewKey::Left, false, 0, 10},
        {"left on a wider page", At(0, false, true), ViewKey::Left, true, 0, 9},
        {"right at 20 does nothing", At(0, false, true, 20), ViewKey::Right, false, 0, 20},
    };
    for (const KeyCase& c : cases) {
        // Works on a copy, because ApplyViewKey changes the state it is given.
        S_ViewScroll scroll = c.before;
        EXPECT_EQ(ApplyViewKey(scroll, c.key), c.moves) << c.name;
        EXPECT_EQ(scroll.scrollPos, c.scrollPos) << c.name;
        EXPECT_EQ(scroll.hScrollPos, c.hScrollPos) << c.name;
    }
}

TEST(ViewScrollTest, WheelAndPageCommandsStayInsideTheDocument) {
    S_ViewScroll scroll = At(0);
    // One message is one step, however large its delta.
    EXPECT_TRUE(ApplyWheel(scroll, -360));
    EXPECT_EQ(scroll.scrollPos, 21);
    EXPECT_TRUE(ApplyWheel(scroll, 120));
    EXPECT_EQ(scroll.scrollPos, 0);
    // At either end a command returns false and changes nothing, as here at position 0 and below
    // on the last page.
    EXPECT_FALSE(ApplyWheel(scroll, 120));
    EXPECT_FALSE(GoToPreviousPage(scroll));
    EXPECT_TRUE(GoToLastPage(scroll));
    EXPECT_EQ(PageOfScroll(scroll.scrollPos), 5);
    EXPECT_FALSE(GoToNextPage(scroll));
    EXPECT_TRUE(GoToPage(scroll, 3));
    EXPECT_EQ(scroll.scrollPos, 42);
    // Position 20 of page 3 is 62; 63 shows page 4.
    EXPECT_EQ(PageOfScroll(62), 3);
    EXPECT_EQ(PageOfScroll(63), 4);
    EXPECT_EQ(ScrollMaxFor(1), 20);
}

TEST(ViewZoomTest, StepsTextsAndFits) {
    // A factor between two steps goes to the nearest step in the direction asked for, as 0.6 goes
    // out to 0.5. At the ends of the range there is no further step and the result is nullopt.
    EXPECT_EQ(NextZoomIn(0.3333), 0.5);
    EXPECT_EQ(NextZoomOut(0.6), 0.5);
    EXPECT_EQ(NextZoomOut(0.05), std::nullopt);
    EXPECT_EQ(NextZoomIn(4.0), std::nullopt);
    EXPECT_EQ(NextZoomOut(3.5), 3.0);
    // Indexes count down from the largest zoom: 4.0 is 0 and 0.05 is 12. A factor that isn't a
    // step, such as 0.7, has no index.
    EXPECT_EQ(ZoomStepIndex(4.0), 0);
    EXPECT_EQ(ZoomStepIndex(0.05), 12);
    EXPECT_EQ(ZoomStepIndex(0.7), std::nullopt);

    const S_ZoomNames names{{u"Actual Size", u"ActualSize", u"Actual"},
                            {u"Fit Page", u"FitPage", u"Page"},
                            {u"Fit Width", u"FitWidth", u"Width"}};
    struct TextCase {
        const char16_t* text;
        ZoomMode mode;
        double factor;
        const char16_t* shown;
    };
    // Percentages are cut, not rounded, to two decimals: 66.666 gives 0.6666. Names match in any
    // of their spellings, whatever the case. The two fit modes keep the 0.7 of the zoom passed in,
    // since their factor depends on the window, while actual size sets 1.0. Text that is neither
    // name nor number gives a custom factor of 0.
    const TextCase cases[] = {
        {u"125%", ZoomMode::Custom, 1.25, u"125%"},
        {u"125", ZoomMode::Custom, 1.25, u"125%"},
        {u"150", ZoomMode::Custom, 1.5, u"150%"},
        {u"66.666%", ZoomMode::Custom, 0.6666, u"66.66%"},
        {u"110.5", ZoomMode::Custom, 1.105, u"110.5%"},
        {u"fitwidth", ZoomMode::FitWidth, 0.7, u"Fit Width"},
        {u"PAGE", ZoomMode::FitPage, 0.7, u"Fit Page"},
        {u"actual", ZoomMode::ActualSize, 1.0, u"Actual Size"},
        {u"abc", ZoomMode::Custom, 0.0, u"0%"},
    };
    for (const TextCase& c : cases) {
        const S_Zoom zoom = ZoomFromText(c.text, names, {ZoomMode::FitPage, 0.7});
        EXPECT_EQ(zoom.mode, c.mode) << std::u16string(c.text).size();
        EXPECT_NEAR(zoom.factor, c.factor, 1e-9);
        EXPECT_EQ(ZoomText(zoom, names), c.shown);
    }
    // Fit page in a window of 15 pixels or less clamps to the smallest zoom.
    EXPECT_EQ(FittedZoom({ZoomMode::FitPage, 1.0}, 816, 1056, 10, 10), kMinZoom);
    // Fifteen pixels are taken off each side of the window: (831 - 15) / 816 is 1 and (543 - 15) /
    // 1056 is 0.5, and the smaller wins so that the whole page fits.
    EXPECT_NEAR(FittedZoom({ZoomMode::FitPage, 1.0}, 816, 1056, 831, 543), 0.5, 1e-9);
    // Fit width looks at the width alone: (423 - 15) / 816 is 0.5, and the height of 100 plays no
    // part.
    EXPECT_NEAR(FittedZoom({ZoomMode::FitWidth, 1.0}, 816, 1056, 423, 100), 0.5, 1e-9);
    EXPECT_EQ(FittedZoom({ZoomMode::Custom, 9.0}, 816, 1056, 800, 600), kMaxZoom);
}

} // namespace
} // namespace Vantrel::QST
