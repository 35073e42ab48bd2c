/*
 * Checks how TrackLinkAnnotation turns single glyph positions into link spans on the current text
 * item. LinkPage wires a page, a fake annotation list and page content together. Its Glyph method
 * appends one character and then reports that character's centre, and Spans copies out what was
 * stored. The append has to come first, because the tracker takes the item's length as the
 * position of the glyph just added. Span ends are therefore counted from 1 and include the last
 * glyph.
 */
#include "convert/model/S_FixedPosSize_PageContent.h"
#include "convert/model/testing/FakePageAnnotations.h"
#include "convert/model/testing/TestPage.h"
#include "convert/model/testing/TextItemFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace Vantrel::QST {

namespace {

using Vantrel::Testing::AddItem;
using Vantrel::Testing::FakePageAnnotations;
using Vantrel::Testing::TestPage;

// The defaulted equality compares both ends and the target, so a whole vector of spans can be
// checked in one expectation.
struct Span {
    std::int32_t start;
    std::int32_t end;
    std::u16string uri;
    friend bool operator==(const Span&, const Span&) = default;
};

// Corners are in the page's default user space with y up, and may be given in either order.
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
    TestPage page;
    FakePageAnnotations links;
    // Holds a pointer to the `page` member above, and that page points at `links`, so a LinkPage
    // must stay where it was built; a copy would still refer to the first object's members.
    S_FixedPosSize_PageContent content{1.0, 1.0, 1.0, 1.0, 1.0, nullptr, 0, &page};

    explicit LinkPage(const std::vector<Rect>& rects) {
        page.height = 800;
        page.originX = 10;
        page.originY = 20;
        for (const Rect& r : rects) {
            links.Add(r.x1, r.y1, r.x2, r.y2, r.uri);
        }
        page.annotations = &links;
        // The item starts empty, so the first glyph brings its length to 1 and the first possible
        // span starts at 1.
        content.current = &AddItem(content, u"", 0.0F);
    }
    // Appends a glyph 5 wide at x, as the sink does, and tracks the link at its centre.
    void Glyph(float x, float y = 110.0F) {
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

// Each case lists link rectangles in user space and glyph starts in page units. With the origin at
// x 10, a link from 110 to 160 covers page x 100 to 150. In the first case the glyph centres are
// 92.5, 102.5, 112.5, 122.5 and 152.5, so glyphs 2 to 4 are inside and the span is {2, 4}.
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
    // With two touching links, centres 102.5 and 112.5 fall in the first and 122.5 and 132.5 in
    // the second, so a change of link index starts a new span with no gap between. In the last
    // case both links share a target, yet the glyph between them at 122.5 closes the first span,
    // so they stay separate.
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

// The link covers page y 100 to 120 only when the origin is added: 800 - 720 + 20 = 100. Without
// the 20 it would cover 80 to 100, so the glyph at 95 would hit and the one at 101 would miss.
TEST(TrackLinkAnnotationTest, UsesThePageHeightAndOriginForY) {
    LinkPage page({{110, 700, 160, 720, u"http://a.example/"}});
    page.Glyph(100.0F, 95.0F);  // above the link (page y 100 to 120)
    page.Glyph(105.0F, 125.0F); // below it
    EXPECT_EQ(page.content.current->linkCount, 0);
    page.Glyph(110.0F, 101.0F);
    EXPECT_EQ(page.Spans(), (std::vector<Span>{{3, 3, u"http://a.example/"}}));
    // `openLink` holds the link's index in the annotation list, not the number of the span.
    EXPECT_EQ(page.content.current->openLink, 0);
    page.Glyph(200.0F);
    EXPECT_EQ(page.content.current->openLink, -1);
}

// The point lies inside the link on both glyph calls, so only the null pointer can keep the count
// at 0.
TEST(TrackLinkAnnotationTest, DoesNothingWithoutAPageOrAnItem) {
    LinkPage page({{110, 700, 160, 720, u"http://a.example/"}});
    page.page.annotations = nullptr;
    page.Glyph(100.0F);
    EXPECT_EQ(page.content.current->linkCount, 0);
    page.content.page = nullptr;
    page.Glyph(100.0F);
    EXPECT_EQ(page.content.current->linkCount, 0);
    page.content.current = nullptr;
    // Called directly because Glyph dereferences `current` to append its character.
    page.content.TrackLinkAnnotation(100.0F, 110.0F);
}

} // namespace

} // namespace Vantrel::QST
