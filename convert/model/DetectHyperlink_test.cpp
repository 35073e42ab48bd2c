/*
 * Checks how addresses written in text become link spans and which targets may be links. Most
 * tests build a page with one or two items, run DetectHyperlink and compare the stored links as
 * plain values; the last calls IsAllowedLinkTarget directly. Detection depends on the process-wide
 * switch g_bDetectLinks, so each test that expects links turns it on through a ScopedSwitch
 * instead of relying on its current value.
 */
#include "convert/model/DetectHyperlink.h"

#include "convert/model/ConversionSwitches.h"
#include "convert/model/ScopedSwitch.h"
#include "convert/model/testing/TextItemFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace Vantrel::QST {

namespace {

using Vantrel::Testing::AddItem;
using Vantrel::Testing::LinkItems;
using Vantrel::Testing::MakePageContent;

struct Link {
    std::int32_t start;
    std::int32_t end;
    std::u16string target;
    friend bool operator==(const Link&, const Link&) = default;
};

// Copies just the first linkCount entries, so whatever the item's remaining link slots hold never
// affects a comparison.
std::vector<Link> LinksOf(const S_FixedPosSize_TextItem& item) {
    std::vector<Link> links;
    for (std::int32_t i = 0; i < item.linkCount; ++i) {
        const S_TextItemLink& link = item.links[static_cast<std::size_t>(i)];
        links.push_back({link.start, link.end, link.text});
    }
    return links;
}

TEST(DetectHyperlinkTest, FindsWrittenAddresses) {
    ScopedSwitch<bool> detect(g_bDetectLinks, true);
    struct Case {
        const char* name;
        std::u16string text;
        std::vector<Link> links;
    };
    const Case cases[] = {
        {"www without a scheme", u"www.example.com", {{1, 15, u"http://www.example.com/"}}},
        {"upper case keeps its case", u"WWW.EXAMPLE.COM", {{1, 15, u"http://WWW.EXAMPLE.COM/"}}},
        {"ends at a comma", u"see http://a.example/x, then", {{5, 22, u"http://a.example/x/"}}},
        {"ends at a bracket", u"(https://a.example)", {{2, 18, u"https://a.example/"}}},
        {"a page name gets no slash",
         u"http://a.example/p.html",
         {{1, 23, u"http://a.example/p.html"}}},
        {"in angle brackets only > ends it",
         u"<http://a.example/p,q>",
         {{2, 21, u"http://a.example/p,q/"}}},
        {"two addresses",
         u"www.a.example and www.b.example",
         {{1, 13, u"http://www.a.example/"}, {19, 31, u"http://www.b.example/"}}},
        {"a scheme after a www address",
         u"www.a.example https://b.example",
         {{1, 13, u"http://www.a.example/"}, {15, 31, u"https://b.example/"}}},
        {"at most two",
         u"www.a.example www.b.example www.c.example",
         {{1, 13, u"http://www.a.example/"}, {15, 27, u"http://www.b.example/"}}},
        {"a scheme inside a www address",
         u"www.a.example/?u=http:x",
         {{1, 23, u"http://www.a.example/?u=http:x/"}}},
        {"no address", u"plain words", {}},
        {"a scheme it does not know", u"javascript:alert(1)", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own item, because links already stored count towards the limit and
        // can stop the scan by overlapping.
        S_FixedPosSize_PageContent page = MakePageContent();
        S_FixedPosSize_TextItem& item = AddItem(page, c.text, 100.0F);
        EXPECT_EQ(DetectHyperlink(&item), &item);
        EXPECT_EQ(LinksOf(item), c.links);
    }
}

TEST(DetectHyperlinkTest, LeavesItemsAloneWhenOffFullOrOverlapping) {
    S_FixedPosSize_PageContent page = MakePageContent();
    S_FixedPosSize_TextItem& item = AddItem(page, u"www.a.example", 100.0F);
    {
        // The inner block ends this switch's scope before the outer one turns detection on for the
        // remaining steps.
        ScopedSwitch<bool> detect(g_bDetectLinks, false);
        DetectHyperlink(&item);
        EXPECT_EQ(item.linkCount, 0);
    }
    ScopedSwitch<bool> detect(g_bDetectLinks, true);
    EXPECT_EQ(DetectHyperlink(nullptr), nullptr);
    // The address would span 1 to 13 and so overlaps the stored 3 to 5. StoreAddress then stops
    // the scan and the earlier link keeps its place and target.
    item.links[0] = {3, 5, u"http://annotated.example/"};
    item.linkCount = 1;
    DetectHyperlink(&item);
    EXPECT_EQ(LinksOf(item), (std::vector<Link>{{3, 5, u"http://annotated.example/"}}));
    item.linkCount = 2;
    DetectHyperlink(&item);
    EXPECT_EQ(item.linkCount, 2);
    // A negative count has to be turned away before it could serve as an index into the links.
    item.linkCount = -3;
    DetectHyperlink(&item);
    EXPECT_EQ(item.linkCount, -3);
}

// "go to www.a.example/docs/" ends its line; the next item starts on the row below.
TEST(DetectHyperlinkTest, AnAddressCutByTheLineEndContinuesOnTheNextRow) {
    ScopedSwitch<bool> detect(g_bDetectLinks, true);
    struct Case {
        const char* name;
        std::u16string next;
        std::int32_t nextRow;
        std::int32_t nextFont;
        std::u16string target;
    };
    // Each row changes one condition of the continuation. "index.htm), more" is cut at the comma
    // and then loses its bracket. "a.htm" has just the five characters required, while "x htm" is
    // long enough but is cut after one character.
    const Case cases[] = {
        {"a page name", u"index.html more", 2, 7, u"http://www.a.example/docs/index.html"},
        {"a page name in brackets", u"index.htm), more", 2, 7,
         u"http://www.a.example/docs/index.htm"},
        {"not a page name", u"index.pdf more", 2, 7, u"http://www.a.example/docs/"},
        {"on the same row", u"index.html", 1, 7, u"http://www.a.example/docs/"},
        {"in another font", u"index.html", 2, 8, u"http://www.a.example/docs/"},
        {"five characters are enough", u"a.htm", 2, 7, u"http://www.a.example/docs/a.htm"},
        {"too short", u".htm", 2, 7, u"http://www.a.example/docs/"},
        {"one letter before the cut", u"x htm", 2, 7, u"http://www.a.example/docs/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        S_FixedPosSize_PageContent page = MakePageContent();
        S_FixedPosSize_TextItem& item = AddItem(page, u"go to www.a.example/docs/", 100.0F);
        S_FixedPosSize_TextItem& next = AddItem(page, c.next, 100.0F, 112.0F);
        // Only the last character's font of the first item and the first character's font of the
        // next are compared; filling both arrays makes nextFont alone decide.
        std::fill(item.fontIds.begin(), item.fontIds.end(), 7);
        std::fill(next.fontIds.begin(), next.fontIds.end(), c.nextFont);
        item.row = 1;
        next.row = c.nextRow;
        LinkItems(page, {&item, &next});
        DetectHyperlink(&item);
        // The address fills positions 7 to 25 of its own item. A continuation lengthens the target
        // but never the span, and the next item receives no link of its own.
        EXPECT_EQ(LinksOf(item), (std::vector<Link>{{7, 25, c.target}}));
        EXPECT_EQ(next.linkCount, 0);
    }
}

TEST(DetectHyperlinkTest, KeepsOnlyWebAndMailSchemes) {
    struct Case {
        std::u16string target;
        bool allowed;
    };
    // Case and leading blanks make no difference in either direction: "  http:" is still kept and
    // " JavaScript:" still refused. "http" fails because the colon is part of the scheme.
    const Case cases[] = {
        {u"http://a.example/", true},
        {u"HTTPS://a.example/", true},
        {u"mailto:someone@a.example", true},
        {u"Ftp://files.a.example/", true},
        {u"  http://a.example/", true},
        {u"javascript:alert(1)", false},
        {u" JavaScript:alert(1)", false},
        {u"file:///etc/passwd", false},
        {u"data:text/html,x", false},
        {u"www.a.example", false},
        {u"http", false},
        {u"", false},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(IsAllowedLinkTarget(cases[i].target), cases[i].allowed);
    }
}

} // namespace

} // namespace Vantrel::QST
