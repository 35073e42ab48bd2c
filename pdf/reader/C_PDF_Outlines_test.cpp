/*
 * Checks the outline reader on small PDF documents built in memory. Document() lays down a catalog
 * and two pages, each test adds the outline objects after them, and Reading opens the result and
 * builds the outline from its catalog. The tests then compare the items, their links and the
 * warning list. Objects are referred to by the order in which they were added, so inserting one
 * shifts the numbers of those behind it.
 */
#include "pdf/reader/C_PDF_Outlines.h"

#include "pdf/reader/C_PDF_NameDictionary.h"
#include "pdf/reader/testing/TestPdfDocument.h"
#include "platform/text/Utf.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Vantrel::QST {
namespace {

using Testing::PdfBuilder;
using Testing::TestPdfDocument;

// Objects 1 catalog (entries given), 2 pages, 3 and 4 pages; the outline's objects follow.
PdfBuilder Document(const std::string& catalogEntries) {
    // Four objects are added here, so the first one a test adds is object 5, the number its
    // /Outlines entry refers to.
    PdfBuilder builder;
    builder.AddObject("<< /Type /Catalog /Pages 2 0 R " + catalogEntries + " >>");
    builder.AddObject("<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>");
    builder.AddObject("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>");
    builder.AddObject("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>");
    return builder;
}

struct Line {
    int depth;
    std::string title;
    int pageObject; // -1 without destination
};

// Flattens the items to depth, title and target page, so that one comparison covers their order as
// well as their content. Targets reached through an action are not included and need checks of
// their own.
std::vector<Line> Lines(const C_PDF_Outlines& outlines) {
    std::vector<Line> lines;
    for (const auto& item : outlines.Items()) {
        lines.push_back(
            {item->depth, Platform::Utf16ToUtf8(item->title), item->destination.pageObject});
    }
    return lines;
}

bool operator==(const Line& a, const Line& b) {
    return a.depth == b.depth && a.title == b.title && a.pageObject == b.pageObject;
}

// Lets a failed EXPECT_EQ print readable lines.
std::ostream& operator<<(std::ostream& out, const Line& line) {
    return out << line.depth << ' ' << line.title << " -> " << line.pageObject;
}

// Members are initialised in the order they are declared, and each needs those above it: `names`
// and `dests` use the document's resolver, and `outlines` looks named destinations up in both.
// Reordering them would use members before they are built.
struct Reading {
    TestPdfDocument document;
    C_PDF_NameDictionary names;
    std::unique_ptr<S_PDF_Object> dests;
    C_PDF_Outlines outlines;

    explicit Reading(PdfBuilder& builder, const S_PDF_Limits& limits = {})
        : document(builder, limits),
          names(document.Catalog("Names"), document.Resolver(), document.Limits()),
          dests(document.Resolver().Resolve(document.Catalog("Dests"))),
          outlines(document.Catalog("Outlines"),
                   document.Resolver(),
                   document.Limits(),
                   {&names, dests.get()}) {}
};

// Covers three ways to a target. Object 6 names Chapter1, which the name tree maps to object 9,
// whose D entry leads to page object 4. Object 7 holds its array directly. Object 8 has no Dest,
// so its own pageObject stays -1, and its action finds Appendix in the catalog's Dests dictionary.
TEST(CPDFOutlinesTest, ReadsNestedItemsWithEveryKindOfDestination) {
    PdfBuilder builder =
        Document("/Outlines 5 0 R /Names << /Dests << /Names [(Chapter1) 9 0 R] >> >> "
                 "/Dests << /Appendix [4 0 R /Fit] >>");
    builder.AddObject("<< /Type /Outlines /First 6 0 R /Last 8 0 R >>");       // 5
    builder.AddObject("<< /Title <FEFF00480069> /Dest (Chapter1) /Next 8 0 R " // 6
                      "/First 7 0 R /Last 7 0 R /Count 1 >>");
    builder.AddObject("<< /Title (Caf\\351 \\200) /Dest [3 0 R /XYZ 72 700 0] >>"); // 7
    builder.AddObject("<< /Title (Appendix) /A << /S /GoTo /D /Appendix >> >>");    // 8
    builder.AddObject("<< /D [4 0 R /XYZ 72 700 0] >>");                            // 9
    Reading reading(builder);

    // Item 7 is listed between 6 and 8 because a child comes before its parent's next sibling. The
    // titles cover both a string with a byte order mark and one with octal escapes.
    const std::vector<Line> expected = {
        {0, "Hi", 4}, {1, "Caf\u00E9 \u2022", 3}, {0, "Appendix", -1}};
    EXPECT_EQ(Lines(reading.outlines), expected);
    const auto& items = reading.outlines.Items();
    ASSERT_EQ(items.size(), 3U);
    EXPECT_EQ(items[0]->firstChild, items[1].get());
    EXPECT_EQ(items[0]->nextItem, items[2].get());
    const S_PDF_Destination& named = items[0]->destination;
    EXPECT_EQ(named.KindName(), "XYZ");
    EXPECT_EQ(named.left, 72.0F);
    EXPECT_EQ(named.top, 700.0F);
    EXPECT_EQ(named.zoom, 0.0F);
    ASSERT_TRUE(items[2]->action.has_value());
    ASSERT_TRUE(items[2]->action->destination.has_value());
    EXPECT_EQ(items[2]->action->destination->pageObject, 4);
    EXPECT_EQ(items[2]->action->destination->KindName(), "Fit");
}

// `items` is how many items must survive when the bad link is cut.
struct CycleCase {
    const char* name;
    const char* first;  // body of object 6
    const char* second; // body of object 7
    std::size_t items;
};

// Object 5 is the Outlines dictionary; 6 and 7 are items.
const CycleCase kCycleCases[] = {
    {"NextBackToFirst", "<< /Title (A) /Next 7 0 R >>", "<< /Title (B) /Next 6 0 R >>", 2},
    {"NextToItself", "<< /Title (A) /Next 6 0 R >>", "<< /Title (B) >>", 1},
    {"FirstBackToParent", "<< /Title (A) /First 7 0 R >>", "<< /Title (B) /First 6 0 R >>", 2},
    {"ChildNextToRoot", "<< /Title (A) /First 7 0 R >>", "<< /Title (B) /Next 5 0 R >>", 2},
    {"MissingNext", "<< /Title (A) /Next 99 0 R >>", "<< /Title (B) >>", 1},
};

// In NextBackToFirst, 6 and 7 are read and the link back to 6 is refused, which leaves 2. In
// ChildNextToRoot the refused link is the root, object 5; were the root not marked as visited, it
// would be read as a third item. In MissingNext, object 99 does not resolve to a dictionary.
TEST(CPDFOutlinesTest, CyclesAndBrokenLinksEndTheirChain) {
    for (const auto& c : kCycleCases) {
        SCOPED_TRACE(c.name);
        PdfBuilder builder = Document("/Outlines 5 0 R");
        builder.AddObject("<< /Type /Outlines /First 6 0 R >>");
        builder.AddObject(c.first);
        builder.AddObject(c.second);
        Reading reading(builder);
        EXPECT_EQ(reading.outlines.Items().size(), c.items);
        // Each case must also leave a warning, so a chain that is cut silently fails here.
        EXPECT_FALSE(reading.document.Warnings().empty());
    }
}

// A call per sibling would nest 100000 deep here, so this fails if Next is ever followed by
// recursion.
TEST(CPDFOutlinesTest, HundredThousandItemsAreReadWithoutRecursion) {
    constexpr int kItems = 100000;
    PdfBuilder builder = Document("/Outlines 5 0 R");
    builder.AddObject("<< /Type /Outlines /First 6 0 R >>");
    for (int i = 0; i < kItems; ++i) {
        // Item i is object 6 + i, so its successor is 7 + i: item 0 is object 6 and points to 7.
        // The last item has no Next, which ends the chain without a warning.
        const std::string next = i + 1 < kItems ? " /Next " + std::to_string(7 + i) + " 0 R" : "";
        builder.AddObject("<< /Title (Item " + std::to_string(i) + ")" + next + " >>");
    }
    Reading reading(builder);
    const auto& items = reading.outlines.Items();
    ASSERT_EQ(items.size(), static_cast<std::size_t>(kItems));
    EXPECT_EQ(Platform::Utf16ToUtf8(items.back()->title), "Item 99999");
    EXPECT_TRUE(reading.document.Warnings().empty());
}

// A chain of items each the only child of the one before, `levels` deep.
PdfBuilder DeepOutline(int levels) {
    PdfBuilder builder = Document("/Outlines 5 0 R");
    builder.AddObject("<< /Type /Outlines /First 6 0 R >>");
    for (int i = 0; i < levels; ++i) {
        // Same numbering as in a sibling chain, but linked through First, so item i lies at depth
        // i.
        const std::string first = i + 1 < levels ? " /First " + std::to_string(7 + i) + " 0 R" : "";
        builder.AddObject("<< /Title (L" + std::to_string(i) + ")" + first + " >>");
    }
    return builder;
}

// The limit is the deepest depth still read, not a number of levels: with maxNesting 3, four
// levels (depths 0 to 3) pass without a warning, and a fifth is dropped with one.
TEST(CPDFOutlinesTest, DepthLimitKeepsItsValueAndCutsOnePast) {
    S_PDF_Limits limits;
    limits.maxNesting = 3;
    PdfBuilder atLimit = DeepOutline(4); // depths 0 ... 3
    Reading within(atLimit, limits);
    EXPECT_EQ(within.outlines.Items().size(), 4U);
    EXPECT_TRUE(within.document.Warnings().empty());

    PdfBuilder pastLimit = DeepOutline(5);
    Reading cut(pastLimit, limits);
    EXPECT_EQ(cut.outlines.Items().size(), 4U);
    EXPECT_EQ(cut.outlines.Items().back()->depth, 3);
    EXPECT_FALSE(cut.document.Warnings().empty());
}

// Tells two cases apart: an Outlines dictionary without First gives an empty item that Items()
// does not list, while a catalog without Outlines gives null.
TEST(CPDFOutlinesTest, OutlinesWithoutFirstGiveOneEmptyItem) {
    PdfBuilder withOutlines = Document("/Outlines << /Type /Outlines >>");
    Reading reading(withOutlines);
    ASSERT_NE(reading.outlines.FirstItem(), nullptr);
    EXPECT_TRUE(reading.outlines.FirstItem()->title.empty());
    EXPECT_TRUE(reading.outlines.FirstItem()->destination.IsEmpty());
    EXPECT_TRUE(reading.outlines.Items().empty());

    PdfBuilder without = Document("");
    Reading none(without);
    EXPECT_EQ(none.outlines.FirstItem(), nullptr);
}

} // namespace
} // namespace Vantrel::QST
