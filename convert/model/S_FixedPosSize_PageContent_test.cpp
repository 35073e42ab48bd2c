/*
 * Checks the page content's bookkeeping (who owns the items, the section and histogram limits, the
 * bounds table made on demand) and two steps of the glyph sink: folding an overlaid item into the
 * one below it and tracking link annotations. The bookkeeping tests start from a content with
 * neither document nor page and link its items by hand. The sink steps run on fixtures that hold
 * the document or page the content borrows, so those members must be declared before the content.
 * Tests with a table of cases build a new fixture for each case, because a call may change or free
 * the items.
 */
#include "convert/model/S_FixedPosSize_PageContent.h"

#include "convert/model/testing/FakePageAnnotations.h"
#include "convert/model/testing/TestDocument.h"
#include "convert/model/testing/TestPage.h"
#include "convert/model/testing/TextItemFixture.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <string_view>
#include <vector>

namespace Vantrel::QST {

namespace {

using Vantrel::Testing::AddItem;
using Vantrel::Testing::FakePageAnnotations;
using Vantrel::Testing::LinkItems;
using Vantrel::Testing::TestDocument;
using Vantrel::Testing::TestPage;
using Vantrel::Testing::VisibleTexts;

// The content can be neither copied nor moved, so it is returned as an unnamed temporary that is
// built directly in the caller's variable. The first scale differs from the other four so that a
// mix-up in their order would show.
S_FixedPosSize_PageContent MakeContent() {
    return S_FixedPosSize_PageContent(2.0, 1.0, 1.0, 1.0, 1.0, nullptr, 0, nullptr);
}

// Links three synthetic items a, b, c as the sink would and returns them.
std::array<S_FixedPosSize_TextItem*, 3> BuildThreeItems(S_FixedPosSize_PageContent& content) {
    std::array<S_FixedPosSize_TextItem*, 3> made{};
    S_FixedPosSize_TextItem* last = nullptr;
    for (std::size_t i = 0; i < made.size(); ++i) {
        const float x = 10.0F * static_cast<float>(i);
        // Boxes run from 0 to 8, 10 to 18 and 20 to 28. The top (10) is smaller than the baseline
        // (20) because y grows downwards.
        S_FixedPosSize_TextItem* item = content.NewItem(x, 20.0F, x + 8.0F, 10.0F);
        item->AppendCharacter(static_cast<char16_t>(u'a' + i), 0, x);
        item->empty = 0;
        // NewItem leaves the item outside any list, so the links are set here by hand: lookBack on
        // each item (null for the first), next and prev from the second item on.
        item->lookBack = last;
        if (last == nullptr) {
            content.items = item;
        } else {
            last->next = item;
            item->prev = last;
        }
        last = made[i] = item;
    }
    // The two working pointers name different items, c and b, so that the deletion test can watch
    // each of them being cleared on its own.
    content.current = last;
    content.lastFinished = made[1];
    return made;
}

// Counts live trees so a test sees that the page content frees them.
struct CountedTree : PageAnalysisTree {
    // The counter is held by reference and must outlive every tree that counts in it. Inside the
    // constructor `live` means the parameter, which refers to the same integer as the member.
    explicit CountedTree(int& live) : live(live) { ++live; }
    ~CountedTree() override { --live; }
    int& live;
};

TEST(SFixedPosSizePageContentTest, ConstructionGivesScalesAndUnsetSinkState) {
    const S_FixedPosSize_PageContent content = MakeContent();
    EXPECT_EQ(content.scale, (std::array<double, 5>{2.0, 1.0, 1.0, 1.0, 1.0}));
    EXPECT_EQ(content.firstGap, -1.0F);
    EXPECT_EQ(content.items, nullptr);
    EXPECT_EQ(content.sectionCount, 0);
    // BoundsIfMade and ColumnTree can be called on a const content and make nothing. Bounds is the
    // call that creates the table.
    EXPECT_EQ(content.BoundsIfMade(), nullptr) << "made by the first analysis, not per page";
    EXPECT_EQ(content.ColumnTree(0), nullptr);
    // No histogram has been stored yet, so a large group number must give null and not read past
    // the end of the table.
    EXPECT_EQ(content.ColumnTree(9999), nullptr);
}

TEST(SFixedPosSizePageContentTest, BoundsTableIsMadeOnFirstUseWithZeroTextLengths) {
    S_FixedPosSize_PageContent content = MakeContent();
    S_FixedPosSize_BoundsTable& bounds = content.Bounds();
    // The second call must return the table made by the first. A new one would lose what the
    // analysis had written and leave `bounds` dangling.
    EXPECT_EQ(&content.Bounds(), &bounds);
    EXPECT_EQ(content.BoundsIfMade(), &bounds);
    EXPECT_EQ(bounds.ColumnTextLength(0), 0);
    EXPECT_EQ(bounds.ColumnTextLength(999), 0);
}

TEST(SFixedPosSizePageContentTest, ItemsBuiltClonedAndDeletedStayOwnedByTheContent) {
    S_FixedPosSize_PageContent content = MakeContent();
    const auto [a, b, c] = BuildThreeItems(content);
    // Serials rise by one with each NewItem, in the order of creation. A clone keeps the serial of
    // its source, as checked below, so a serial does not identify a single item.
    EXPECT_EQ(b->serial, a->serial + 1);
    EXPECT_EQ(c->serial, b->serial + 1);

    // A duplicate linked in b's place, as a split does.
    S_FixedPosSize_TextItem* copy = content.AdoptItem(b->Clone());
    ASSERT_NE(copy, nullptr);
    // The clone already points to a and c, but they still point to b. Both neighbours have to be
    // redirected before b is unlinked.
    EXPECT_EQ(copy->prev, a);
    EXPECT_EQ(copy->next, c);
    EXPECT_EQ(copy->Text(), u"b");
    EXPECT_EQ(copy->serial, b->serial);
    a->next = copy;
    c->prev = copy;
    // The clone counts from AdoptItem on, and b is still owned although no neighbour leads to it:
    // a, b, c and the copy make 4.
    EXPECT_EQ(content.ItemCount(), 4U);

    // b was lastFinished and c is current, so each deletion must also clear the working pointer
    // that names the item.
    content.DeleteTextItem(b);
    // b is freed by now. Its address serves as a lookup key and must not be dereferenced.
    EXPECT_FALSE(content.OwnsItem(b));
    EXPECT_EQ(content.lastFinished, nullptr) << "no working pointer may name a freed item";
    content.DeleteTextItem(c);
    EXPECT_EQ(content.current, nullptr);
    EXPECT_EQ(content.ItemCount(), 2U);
    // Leaving items unlinked and undeleted is fine: the content frees them (the sanitizer build
    // reports a leak otherwise).
    content.NewItem(0, 0, 0, 0)->next = nullptr;
}

// After the move the page owns both sets, the drawn and the recognised items, while its list
// starts at the recognised ones. The other content gives up both ownership and head, so no item is
// freed twice.
TEST(SFixedPosSizePageContentTest, OcrReplacementKeepsTheEarlierItemsAlive) {
    S_FixedPosSize_PageContent page = MakeContent();
    const auto drawn = BuildThreeItems(page);
    S_FixedPosSize_PageContent ocr = MakeContent();
    const auto recognised = BuildThreeItems(ocr);

    page.ReplaceItemsFrom(ocr);
    EXPECT_EQ(page.items, recognised[0]);
    EXPECT_TRUE(page.OwnsItem(recognised[2]));
    EXPECT_TRUE(page.OwnsItem(drawn[0])) << "a writer restores the head it saved";
    EXPECT_EQ(ocr.ItemCount(), 0U);
    EXPECT_EQ(ocr.items, nullptr);
}

TEST(SFixedPosSizePageContentTest, SectionTableStopsAtItsLimit) {
    S_FixedPosSize_PageContent content = MakeContent();
    const std::vector<std::int32_t> lefts{10, 3000};
    const std::vector<std::int32_t> widths{2800, 2800};
    for (int i = 0; i < S_FixedPosSize_PageContent::kMaxSections; ++i) {
        ASSERT_TRUE(content.AddSection(lefts, widths));
    }
    EXPECT_FALSE(content.AddSection(lefts, widths));
    EXPECT_EQ(content.sectionCount, 100);
    // Section numbers start at 1, so with 100 sections the valid numbers are 1 to 100, and both 0
    // and 101 give null.
    ASSERT_NE(content.Section(100), nullptr);
    EXPECT_EQ(content.Section(100)->columnWidths[1], 2800);
    EXPECT_EQ(content.Section(0), nullptr);
    EXPECT_EQ(content.Section(101), nullptr);

    S_FixedPosSize_PageContent other = MakeContent();
    // Two lefts against one width: the spans must have the same size, since each column needs both
    // values.
    EXPECT_FALSE(other.AddSection(lefts, std::vector<std::int32_t>{1}));
    // 101 columns are one too many, while exactly 100 are accepted below. The refused calls must
    // leave the content usable for that last one.
    const std::vector<std::int32_t> tooMany(101, 0);
    EXPECT_FALSE(other.AddSection(tooMany, tooMany));
    EXPECT_TRUE(
        other.AddSection(std::vector<std::int32_t>(100, 0), std::vector<std::int32_t>(100, 0)));
}

TEST(SFixedPosSizePageContentTest, ColumnTreesGrowBeyondTenThousandAndAreFreed) {
    // Declared outside the inner block so that it outlives the content, whose destructor lowers it
    // through the trees.
    int live = 0;
    {
        S_FixedPosSize_PageContent content = MakeContent();
        EXPECT_TRUE(content.SetColumnTree(3, std::make_unique<CountedTree>(live)));
        EXPECT_TRUE(content.SetColumnTree(15000, std::make_unique<CountedTree>(live)));
        // Both ends of the range are tried: -1, and kMaxColumnTrees itself, which is one past the
        // last valid group, 999999.
        EXPECT_FALSE(content.SetColumnTree(-1, std::make_unique<CountedTree>(live)));
        EXPECT_FALSE(content.SetColumnTree(S_FixedPosSize_PageContent::kMaxColumnTrees,
                                           std::make_unique<CountedTree>(live)));
        content.lineTree = std::make_unique<CountedTree>(live);
        // The three survivors are the trees of groups 3 and 15000 and the line histogram.
        EXPECT_EQ(live, 3) << "rejected trees are freed at once";
        EXPECT_NE(content.ColumnTree(15000), nullptr);
        // Group 14999 lies below the highest stored group but never got a tree, so its place reads
        // as null.
        EXPECT_EQ(content.ColumnTree(14999), nullptr);
        EXPECT_EQ(content.ColumnTree(-5), nullptr);
        // The count rises to 4 while the new tree is made and falls back to 3 when the old tree of
        // group 3 goes.
        content.SetColumnTree(3, std::make_unique<CountedTree>(live));
        EXPECT_EQ(live, 3) << "a replaced tree is freed";
    }
    EXPECT_EQ(live, 0);
}

// A page of the test document holding `under` (glyphs 5 apart from 100, font 10 in font `plain`)
// and an item laid on it, linked before a last item "z".
struct OverlayPage {
    // The order of the members matters: page takes the document's address, and the two font
    // numbers come from its font table. On destruction the page goes before the document it
    // borrows.
    TestDocument document;
    S_FixedPosSize_PageContent page{1.0, 1.0, 1.0, 1.0, 1.0, &document, 0, nullptr};
    std::int32_t plain = document.Fonts().Add(10.0);
    std::int32_t other = document.Fonts().Add(12.0);
    S_FixedPosSize_TextItem* under = nullptr;
    S_FixedPosSize_TextItem* item = nullptr;
    S_FixedPosSize_TextItem* tail = nullptr;

    OverlayPage(std::u16string_view underText,
                std::u16string_view itemText,
                float itemLeft,
                float itemStep = 5.0F,
                float itemBaseline = 100.0F) {
        under = &AddItem(page, underText, 100.0F);
        under->lastGlyphHeight = 10.0F;
        // Different fonts below and on top let a test tell from the font numbers which item a
        // glyph came from and whether it was marked.
        std::fill(under->fontIds.begin(), under->fontIds.end(), plain);
        item = &AddItem(page, itemText, itemLeft, itemBaseline, itemStep);
        std::fill(item->fontIds.begin(), item->fontIds.end(), other);
        // These two fields make the item an overlay: ResolveOverlay folds it into the item that
        // `overlaid` names.
        item->overlays = 1;
        item->overlaid = under;
        // The last item gives the overlay a successor, so the tests can check that unlinking
        // repairs the links on both sides.
        tail = &AddItem(page, u"z", 300.0F);
        LinkItems(page, {under, item, tail});
    }
    // Reads the first `length` entries, the ones that belong to glyphs.
    std::vector<std::int32_t> UnderFonts() const {
        return {under->fontIds.begin(), under->fontIds.begin() + under->length};
    }
    // Two items remain owned, under and tail. The tail's lookBack is checked as well as prev,
    // because either one would dangle if it still named the deleted item.
    void ExpectItemGone() const {
        EXPECT_EQ(page.ItemCount(), 2U);
        EXPECT_EQ(under->next, tail);
        EXPECT_EQ(tail->prev, under);
        EXPECT_EQ(tail->lookBack, under);
    }
};

TEST(ResolveOverlayTest, AnUnderscoreRunUnderlinesTheTextItLiesOn) {
    struct Case {
        const char* name;
        std::u16string run;
        float baseline;
        bool underlined;
    };
    const Case cases[] = {
        {"underscores", u"____", 101.0F, true},
        {"underscores and blanks", u"_ __", 101.0F, true},
        {"too far below the text", u"____", 106.0F, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The run starts at 110 with four glyphs 5 apart, so it spans 110 to 130. Glyph i of the
        // text starts at 100 + 5i, which puts those ends at glyphs 2 and 6. The baselines lie 1 or
        // 6 units below the text's 100.
        OverlayPage fixture(u"abcdefgh", c.run, 110.0F, 5.0F, c.baseline);
        // The run is consumed even when it lies too far below to underline anything. The fonts
        // show the difference, not the return value.
        EXPECT_TRUE(fixture.page.ResolveOverlay(*fixture.item));
        fixture.ExpectItemGone();
        const std::int32_t p = fixture.plain;
        // Looks up the marked twin of the plain font, adding it when the run underlined nothing.
        // The check that the two differ keeps the comparison of fonts meaningful.
        const std::int32_t u = fixture.document.Fonts().FindOrAddMarked(p);
        ASSERT_NE(u, p);
        // The run covers glyphs 2 to 6; one glyph more to the left is underlined with them.
        const std::vector<std::int32_t> expected =
            c.underlined ? std::vector<std::int32_t>{p, u, u, u, u, u, u, p}
                         : std::vector<std::int32_t>(8, p);
        EXPECT_EQ(fixture.UnderFonts(), expected);
        EXPECT_EQ(fixture.under->Text(), u"abcdefgh");
    }
}

TEST(ResolveOverlayTest, ADotLaidOnTextJoinsIt) {
    struct Case {
        const char* name;
        float left;
        float baseline;
        bool consumed;
        std::vector<std::u16string> texts;
    };
    const Case cases[] = {
        {"between two glyphs", 110.0F, 100.0F, true, {u"ab.cdefgh", u"z"}},
        {"at the start, appended", 100.5F, 100.0F, true, {u".abcdefgh", u"z"}},
        {"off the baseline, left hidden", 110.0F, 120.0F, false, {u"abcdefgh", u"z"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OverlayPage fixture(u"abcdefgh", u".", c.left, 2.0F, c.baseline);
        fixture.item->empty = 1; // finishing hides every lone dot
        // A hidden item is normally left alone, but a lone dot must be resolved although it is
        // hidden. At 110 it goes in front of c, which starts there. With a baseline 20 units lower
        // it is not consumed and stays in the list, still hidden.
        EXPECT_EQ(fixture.page.ResolveOverlay(*fixture.item), c.consumed);
        EXPECT_EQ(VisibleTexts(fixture.page), c.texts);
        if (c.consumed) {
            fixture.ExpectItemGone();
        } else {
            EXPECT_EQ(fixture.page.ItemCount(), 3U);
        }
    }
}

TEST(ResolveOverlayTest, TextLaidOnTextReplacesWhatItCovers) {
    struct Case {
        const char* name;
        std::u16string under;
        std::u16string item;
        float left;
        float step;
        std::u16string result;
    };
    const Case cases[] = {
        {"inside", u"abcdefgh", u"XY", 110.0F, 5.0F, u"abXYefgh"},
        {"over the start", u"abcdefgh", u"XY", 100.0F, 5.0F, u"XYcdefgh"},
        {"over all of a short item", u"ab", u"XYZ", 99.0F, 5.0F, u"XYZ"},
        {"before a short item", u"ab", u"XY", 99.0F, 1.0F, u"XYab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The overlay's extent decides what is replaced. XY at 110 with step 5 spans 110 to 120
        // and takes the place of c and d. XYZ from 99 to 114 covers both glyphs of "ab", which end
        // at 110. With step 1, XY ends at 101 and barely touches a, so both texts are kept and XY
        // goes first.
        OverlayPage fixture(c.under, c.item, c.left, c.step);
        EXPECT_TRUE(fixture.page.ResolveOverlay(*fixture.item));
        EXPECT_EQ(VisibleTexts(fixture.page), (std::vector<std::u16string>{c.result, u"z"}));
        fixture.ExpectItemGone();
        // The merged text may be longer or shorter than what it replaces, so the terminating zero
        // has to follow the new length.
        EXPECT_EQ(fixture.under->text[static_cast<std::size_t>(fixture.under->length)], u'\0');
    }
}

TEST(ResolveOverlayTest, TextOnAnUnderscoreRunIsUnderlined) {
    OverlayPage fixture(u"ab____gh", u"XY", 110.0F);
    EXPECT_TRUE(fixture.page.ResolveOverlay(*fixture.item));
    EXPECT_EQ(fixture.under->Text(), u"abXY__gh");
    // XY replaces the first two underscores and gets the marked form of its own font, not of the
    // font below. The underscores that remain keep the plain font.
    const std::int32_t marked = fixture.document.Fonts().FindOrAddMarked(fixture.other);
    EXPECT_EQ(fixture.under->fontIds[2], marked);
    EXPECT_EQ(fixture.under->fontIds[3], marked);
    EXPECT_EQ(fixture.under->fontIds[4], fixture.plain);
}

TEST(ResolveOverlayTest, LeavesItemsItCannotResolve) {
    {
        OverlayPage fixture(u"abcdefgh", u"XY", 110.0F);
        // Each step breaks one condition: the item is hidden, has no item below it, lies on
        // itself, or lies on an item of another content. Every refusal must leave the list as it
        // was, since the same fixture is used again.
        fixture.item->empty = 1;
        EXPECT_FALSE(fixture.page.ResolveOverlay(*fixture.item));
        fixture.item->empty = 0;
        fixture.item->overlaid = nullptr;
        EXPECT_FALSE(fixture.page.ResolveOverlay(*fixture.item));
        fixture.item->overlaid = fixture.item;
        EXPECT_FALSE(fixture.page.ResolveOverlay(*fixture.item));
        S_FixedPosSize_PageContent elsewhere{1.0, 1.0, 1.0, 1.0, 1.0, nullptr, 0, nullptr};
        // Text and position equal those of `under`, so what sets this item apart is that another
        // page content owns it.
        fixture.item->overlaid = &AddItem(elsewhere, u"abcdefgh", 100.0F);
        EXPECT_FALSE(fixture.page.ResolveOverlay(*fixture.item));
        EXPECT_EQ(fixture.page.ItemCount(), 3U);
    }
    // Without a font table nothing is underlined, and the run still goes.
    OverlayPage fixture(u"abcdefgh", u"____", 110.0F);
    fixture.document.fontTable.reset();
    EXPECT_TRUE(fixture.page.ResolveOverlay(*fixture.item));
    EXPECT_EQ(fixture.UnderFonts(), std::vector<std::int32_t>(8, fixture.plain));
}

// Start and end are glyph numbers counted from 1, both included: {2, 4} means the second to the
// fourth glyph. The defaulted comparison lets whole vectors of spans be compared.
struct Span {
    std::int32_t start;
    std::int32_t end;
    std::u16string uri;
    friend bool operator==(const Span&, const Span&) = default;
};

// Two opposite corners in user coordinates, in either order.
struct Rect {
    float x1;
    float y1;
    float x2;
    float y2;
    std::u16string uri;
};

// A page 800 points high whose origin lies at (10, 20): page unit x is user x - 10, and page
// unit y is 820 - user y. Link rectangles from y 700 to 720 cover page y 100 to 120.
struct LinkPage {
    // The page and its annotations come before the content, which takes the page's address. The
    // page in turn borrows `links`.
    TestPage page;
    FakePageAnnotations links;
    S_FixedPosSize_PageContent content{1.0, 1.0, 1.0, 1.0, 1.0, nullptr, 0, &page};

    explicit LinkPage(const std::vector<Rect>& rects) {
        page.height = 800;
        page.originX = 10;
        page.originY = 20;
        for (const Rect& r : rects) {
            links.Add(r.x1, r.y1, r.x2, r.y2, r.uri);
        }
        page.annotations = &links;
        // Tracking works on `current`, so an empty item must be there before the first glyph.
        content.current = &AddItem(content, u"", 0.0F);
    }
    // Appends a glyph 5 wide at x, as the sink does, and tracks the link at its centre.
    void Glyph(float x, float y = 110.0F) {
        // The glyph is appended first, so it is already counted in `current` when its link is
        // tracked. The default y of 110 is the middle of the links' page range of 100 to 120.
        content.current->AppendCharacter(u'a', 0, x);
        content.TrackLinkAnnotation(x + 2.5F, y);
    }
    std::vector<Span> Spans() const {
        std::vector<Span> spans;
        for (std::int32_t i = 0; i < content.current->linkCount; ++i) {
            const S_TextItemLink& link = content.current->links[static_cast<std::size_t>(i)];
            spans.push_back({link.start, link.end, link.text});
        }
        return spans;
    }
};

TEST(TrackLinkAnnotationTest, GlyphsInsideALinkMakeItsSpan) {
    const std::u16string a = u"http://a.example/";
    const std::u16string b = u"https://b.example/";
    const std::u16string c = u"mailto:c@c.example";
    const std::u16string script = u"javascript:alert(1)";
    struct Case {
        const char* name;
        std::vector<Rect> rects;
        std::vector<float> xs;
        std::vector<Span> spans;
    };
    // In the first case the link covers page x 100 to 150. Glyph centres lie at 92.5, 102.5,
    // 112.5, 122.5 and 152.5, so glyphs 2 to 4 are inside. A script link is passed over and the
    // search goes on to the web link beneath it. A third link gets no span once two exist, and
    // returning to the same address after a gap starts a second span.
    const Case cases[] = {
        {"one link", {{110, 700, 160, 720, a}}, {90, 100, 110, 120, 150}, {{2, 4, a}}},
        {"a flipped rectangle", {{160, 720, 110, 700, a}}, {90, 100, 110}, {{2, 3, a}}},
        {"a script link is no link", {{110, 700, 160, 720, script}}, {100, 110}, {}},
        {"a script link over a web link",
         {{110, 700, 160, 720, script}, {110, 700, 160, 720, a}},
         {100, 110},
         {{1, 2, a}}},
        {"two links side by side",
         {{110, 700, 130, 720, a}, {130, 700, 160, 720, b}},
         {100, 110, 120, 130},
         {{1, 2, a}, {3, 4, b}}},
        {"at most two spans",
         {{110, 700, 120, 720, a}, {120, 700, 130, 720, b}, {130, 700, 140, 720, c}},
         {100, 110, 120},
         {{1, 1, a}, {2, 2, b}}},
        {"leaving a link closes its span",
         {{110, 700, 120, 720, a}, {140, 700, 150, 720, a}},
         {100, 120, 130},
         {{1, 1, a}, {3, 3, a}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LinkPage page(c.rects);
        for (float x : c.xs) {
            page.Glyph(x);
        }
        EXPECT_EQ(page.Spans(), c.spans);
    }
}

TEST(TrackLinkAnnotationTest, UsesThePageHeightAndOriginForY) {
    LinkPage page({{110, 700, 160, 720, u"http://a.example/"}});
    // User y 720 and 700 become page y 100 and 120, so 95 and 125 miss the link on either side
    // while 101 hits it. The two misses still count as glyphs, which is why the span starts at 3.
    page.Glyph(100.0F, 95.0F);  // above the link (page y 100 to 120)
    page.Glyph(105.0F, 125.0F); // below it
    EXPECT_EQ(page.content.current->linkCount, 0);
    page.Glyph(110.0F, 101.0F);
    EXPECT_EQ(page.Spans(), (std::vector<Span>{{3, 3, u"http://a.example/"}}));
    // openLink is the index of the span still being extended, counted from 0, or -1 when none is
    // open. The glyph at 200 has its centre outside the link and closes the span.
    EXPECT_EQ(page.content.current->openLink, 0);
    page.Glyph(200.0F);
    EXPECT_EQ(page.content.current->openLink, -1);
}

TEST(TrackLinkAnnotationTest, DoesNothingWithoutAPageOrAnItem) {
    LinkPage page({{110, 700, 160, 720, u"http://a.example/"}});
    // The conditions are taken away one after another: first the page's annotations, then the
    // page, then the current item.
    page.page.annotations = nullptr;
    page.Glyph(100.0F);
    EXPECT_EQ(page.content.current->linkCount, 0);
    page.content.page = nullptr;
    page.Glyph(100.0F);
    EXPECT_EQ(page.content.current->linkCount, 0);
    page.content.current = nullptr;
    // Called directly because Glyph would append to the null `current`. The test passes when the
    // call simply returns.
    page.content.TrackLinkAnnotation(100.0F, 110.0F);
}

} // namespace

} // namespace Vantrel::QST
