/*
 * Writes small PDFs in memory, opens them as documents and checks the page tree that results:
 * inherited attributes, page numbering, damaged kids, unusable counts, and when contents,
 * resources and annotations come into being. Objects are numbered from 1 in the order they are
 * added, with the catalog first and the Pages root second, so the references inside the strings
 * depend on the order of the AddObject calls. Most tests run a table of cases in a loop, where
 * SCOPED_TRACE puts the case name into a failure message.
 */
#include "pdf/reader/C_PDF_PageTree.h"

#include "pdf/reader/C_PDF_Document.h"
#include "pdf/reader/C_PDF_Exception.h"
#include "pdf/reader/C_PDF_PageAnnotations.h"
#include "pdf/reader/testing/PageTreeFixtures.h"
#include "tests/fixtures/PdfBuilder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace Vantrel::QST {
namespace {

using Testing::FlatPages;
using Testing::OpenBuilt;
using Testing::PdfBuilder;

// A tree of three levels: root (object 2), one intermediate node (3), one page (4). Each level
// gets the entries given for it; the page's Resources is named by its /Marker.
PdfBuilder
ThreeLevels(const std::string& root, const std::string& middle, const std::string& leaf) {
    // The trailer is left to the caller, which can thus append further objects from number 5 on
    // for a leaf entry to refer to.
    PdfBuilder pdf;
    pdf.AddObject("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.AddObject("<< /Type /Pages /Kids [3 0 R] /Count 1 " + root + " >>");
    pdf.AddObject("<< /Type /Pages /Parent 2 0 R /Kids [4 0 R] /Count 1 " + middle + " >>");
    pdf.AddObject("<< /Type /Page /Parent 3 0 R " + leaf + " >>");
    return pdf;
}

// Tells two failures apart: an empty string means no Resources value reached the page, "?" means
// one did but it has no Marker.
std::string MarkerOf(const C_PDF_PageTreeNode_or_Page& page) {
    if (page.resourcesValue == nullptr) {
        return "";
    }
    const S_PDF_Object* marker = page.resourcesValue->Lookup("Marker");
    return marker == nullptr ? "?" : std::string(marker->Text());
}

// One row of the inheritance table: the entries written at each level, then the box, rotation and
// Marker the page must end up with. An empty resources string expects no Resources value at all.
struct InheritCase {
    const char* name;
    const char* root;
    const char* middle;
    const char* leaf;
    std::int32_t width, height, originX, originY, rotation;
    const char* resources;
};

// A CropBox from any level wins over a MediaBox, even one nearer the page: [10 20 300 400] on the
// root gives 300-10 = 290 by 400-20 = 380 with origin 10, 20. Fractions are cut, not rounded, so
// 841.9 becomes 841 and an origin of 5.9 becomes 5. A missing or unreadable box gives 612 by 792.
// Rotation is brought into one turn: -90+360 = 270 and 450-360 = 90.
constexpr InheritCase kInheritCases[] = {
    {"AllFromRoot", "/MediaBox [0 0 400 500] /Rotate 90 /Resources << /Marker /Root >>", "", "",
     400, 500, 0, 0, 90, "Root"},
    {"MiddleOverridesRoot", "/MediaBox [0 0 400 500] /Rotate 90 /Resources << /Marker /Root >>",
     "/MediaBox [0 0 300 200] /Rotate 180 /Resources << /Marker /Middle >>", "", 300, 200, 0, 0,
     180, "Middle"},
    {"LeafOverridesAll", "/MediaBox [0 0 400 500] /Rotate 90 /Resources << /Marker /Root >>",
     "/MediaBox [0 0 300 200] /Rotate 180",
     "/MediaBox [0 0 100 50] /Rotate 0 /Resources << /Marker /Leaf >>", 100, 50, 0, 0, 0, "Leaf"},
    {"CropBoxFromRootBeatsLeafMediaBox", "/CropBox [10 20 300 400]", "", "/MediaBox [0 0 612 792]",
     290, 380, 10, 20, 0, ""},
    {"CropBoxFromMiddle", "/MediaBox [0 0 612 792]", "/CropBox [5.9 6.9 105.9 206.9]", "", 100, 200,
     5, 6, 0, ""},
    {"FractionsDropped", "/MediaBox [0 0 595.3 841.9]", "", "", 595, 841, 0, 0, 0, ""},
    {"NoBoxAnywhere", "", "", "", 612, 792, 0, 0, 0, ""},
    {"UnreadableBoxGivesDefault", "/MediaBox [0 0 /Oops]", "", "", 612, 792, 0, 0, 0, ""},
    {"NegativeRotation", "/MediaBox [0 0 10 20] /Rotate -90", "", "", 10, 20, 0, 0, 270, ""},
    {"RotationPastTurn", "/MediaBox [0 0 10 20]", "/Rotate 450", "", 10, 20, 0, 0, 90, ""},
    {"ReferencedRotation", "/MediaBox [0 0 10 20]", "", "/Rotate 5 0 R", 10, 20, 0, 0, 270, ""},
};

TEST(CPDFPageTreeTest, InheritsAttributesAcrossThreeLevels) {
    for (const InheritCase& c : kInheritCases) {
        SCOPED_TRACE(c.name);
        PdfBuilder pdf = ThreeLevels(c.root, c.middle, c.leaf);
        // Becomes object 5, which the ReferencedRotation case reaches through /Rotate 5 0 R. It is
        // added for the other cases too, where nothing refers to it.
        pdf.AddObject("-90");
        pdf.SetTrailer("/Root 1 0 R");
        const auto document = OpenBuilt(pdf);
        const C_PDF_PageTreeNode_or_Page* page = document->GetPage(1, 0);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->width, c.width);
        EXPECT_EQ(page->height, c.height);
        EXPECT_EQ(page->originX, c.originX);
        EXPECT_EQ(page->originY, c.originY);
        EXPECT_EQ(page->rotation, c.rotation);
        EXPECT_EQ(MarkerOf(*page), c.resources);
    }
}

// Puts one bad kid between two good ones, or repeats the first, and expects the second good page
// to move up to number 2. The widths identify the pages: object 3 is 100 wide and object 4 is 101,
// so a gap or a wrong order shows as a wrong width.
TEST(CPDFPageTreeTest, DamagedKidsAreSkippedWithoutTruncating) {
    struct Case {
        const char* name;
        std::string kids;
        std::vector<std::int32_t> widths; // of the pages built, in order
    };
    const Case cases[] = {
        {"MissingObject", "3 0 R 99 0 R 4 0 R", {100, 101}},
        {"EmptyDictionary", "3 0 R 6 0 R 4 0 R", {100, 101}},
        {"CycleBackToRoot", "3 0 R 2 0 R 4 0 R", {100, 101}},
        {"SamePageTwice", "3 0 R 3 0 R 4 0 R", {100, 101}},
        {"NotAReference", "3 0 R 42 4 0 R", {100, 101}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PdfBuilder pdf = FlatPages(c.kids, 3, 3);
        // Becomes object 6, after the catalog, the root and three pages; the EmptyDictionary case
        // names it as a kid.
        pdf.AddObject("<< >>");
        const auto document = OpenBuilt(pdf);
        // The root's Count of 3 is plausible for this many objects, so it stands even though two
        // pages get built. Page count and built pages are therefore checked separately.
        EXPECT_EQ(document->pageCount, 3);
        // Fatal on purpose: with fewer pages built, GetPage in the loop below would return null
        // and be dereferenced.
        ASSERT_EQ(document->PageTree()->PagesBuilt(), static_cast<std::int32_t>(c.widths.size()));
        for (std::size_t i = 0; i < c.widths.size(); ++i) {
            EXPECT_EQ(document->GetPage(static_cast<std::int32_t>(i + 1), 0)->width, c.widths[i]);
        }
        EXPECT_FALSE(document->Reader()->Warnings().Texts().empty());
    }
}

// In both cases the Pages value exists but cannot serve as a root: one dictionary has no Count,
// the other value is an array.
TEST(CPDFPageTreeTest, RootErrorsCarryTheirCodes) {
    struct Case {
        const char* name;
        const char* pages;
        std::int32_t code;
    };
    const Case cases[] = {
        {"NoCount", "<< /Type /Pages /Kids [] >>", C_PDF_Exception::kDamagedDocument},
        {"NotADictionary", "[1 2 3]", C_PDF_Exception::kDamagedDocument},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PdfBuilder pdf;
        pdf.AddObject("<< /Type /Catalog /Pages 2 0 R >>");
        pdf.AddObject(c.pages);
        pdf.SetTrailer("/Root 1 0 R");
        try {
            (void)OpenBuilt(pdf);
            // Reached when opening succeeds. It records a failure without throwing, so the
            // remaining cases still run; an exception of another type is not caught below and
            // fails the test.
            ADD_FAILURE() << "no exception";
        } catch (const C_PDF_Exception& e) {
            EXPECT_EQ(e.Code(), c.code);
        }
    }
}

// 2000000000 still fits a std::int32_t, so a range check on the type would let it through;
// comparing it with the number of objects in the file is what rejects it.
TEST(CPDFPageTreeTest, ForgedCountIsBoundedByTheObjects) {
    const auto document = OpenBuilt(FlatPages("3 0 R", 2000000000, 1));
    EXPECT_LE(document->pageCount, 4);
    EXPECT_EQ(document->GetPage(1, 0)->width, 100);
}

TEST(CPDFPageTreeTest, CountThatIsNoPageCountGivesWayToTheKids) {
    struct Case {
        const char* name;
        const char* count;
    };
    // The values fail for different reasons: 2147483647 fits the type but exceeds the object
    // count, 2147483648 is one past the type, 1.5 is not whole, and 1e300 is beyond any integer
    // type. In MissingObject the key is present but its reference leads nowhere, which is replaced
    // like the others, whereas a root without the key throws.
    constexpr Case kCases[] = {
        {"Int32Max", "2147483647"},
        {"PastInt32", "2147483648"},
        {"Negative", "-1"},
        {"ZeroOverKids", "0"},
        {"Fraction", "1.5"},
        {"Name", "/Two"},
        {"Int64Max", "9223372036854775807"},
        {"HugeReal", "1e300"},
        {"MissingObject", "99 0 R"},
    };
    for (const Case& c : kCases) {
        // The lazy run matters because a lazy tree normally stops after page 1. Finding page 2
        // there shows that an unusable Count forces the full build.
        for (const bool full : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (full ? " full" : " lazy"));
            PdfBuilder pdf;
            pdf.AddObject("<< /Type /Catalog /Pages 2 0 R >>");
            pdf.AddObject("<< /Type /Pages /Kids [3 0 R 4 0 R] /Count " + std::string(c.count) +
                          " >>");
            pdf.AddObject("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] >>");
            pdf.AddObject("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 101 100] >>");
            pdf.SetTrailer("/Root 1 0 R");
            const auto document = OpenBuilt(pdf, full);
            EXPECT_EQ(document->pageCount, 2);
            ASSERT_NE(document->GetPage(2, 0), nullptr);
            EXPECT_EQ(document->GetPage(2, 0)->width, 101);
            const auto& warnings = document->Reader()->Warnings().Texts();
            // Looks for the word Count, so that a warning about something else does not satisfy
            // the check.
            EXPECT_TRUE(std::any_of(warnings.begin(), warnings.end(), [](const std::string& text) {
                return text.find("Count") != std::string::npos;
            }));
        }
    }
}

// Zero is a true count when there are no kids, so it is accepted without a warning, unlike the
// ZeroOverKids case above.
TEST(CPDFPageTreeTest, ZeroCountWithoutKidsIsAnEmptyDocument) {
    const auto document = OpenBuilt(FlatPages("", 0, 0));
    EXPECT_EQ(document->pageCount, 0);
    EXPECT_TRUE(document->Reader()->Warnings().Texts().empty());
}

TEST(CPDFPageTreeTest, DeepTreeStopsAtNestingLimit) {
    // A chain of intermediate nodes deeper than the limit must end in a warning, not a crash.
    PdfBuilder pdf;
    pdf.AddObject("<< /Type /Catalog /Pages 2 0 R >>");
    constexpr int kDepth = 300;
    for (int i = 0; i < kDepth; ++i) {
        // Node i is object i+2 and names object i+3 as its kid. The last one, i = 299, is object
        // 301 and points to 302, the page added after the loop.
        pdf.AddObject("<< /Type /Pages /Kids [" + std::to_string(i + 3) + " 0 R] /Count 1 >>");
    }
    pdf.AddObject("<< /Type /Page >>");
    pdf.SetTrailer("/Root 1 0 R");
    const auto document = OpenBuilt(pdf);
    // The count still comes from the root's Count of 1, while no page is built because the walk is
    // cut off above the page. This needs a nesting limit below the depth of the chain.
    EXPECT_EQ(document->pageCount, 1);
    EXPECT_EQ(document->PageTree()->PagesBuilt(), 0);
}

TEST(CPDFPageTreeTest, PageKindAndContents) {
    PdfBuilder pdf;
    pdf.AddObject("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.AddObject("<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>");
    // No Type, no Kids, no Count: taken as a page. Its contents are an array of two streams.
    pdf.AddObject("<< /Contents [5 0 R 6 0 R] >>");
    pdf.AddObject("<< /Type /Page /Contents 7 0 R >>");
    pdf.AddStream("", "q");
    pdf.AddStream("", "Q");
    pdf.AddStream("/Filter /FlateDecode", Testing::Deflate("0 0 m"));
    pdf.SetTrailer("/Root 1 0 R");
    const auto document = OpenBuilt(pdf);
    // The second argument asks for the contents to be decoded; tests that pass 0 look at the
    // page's attributes alone.
    const C_PDF_PageTreeNode_or_Page* first = document->GetPage(1, 1);
    ASSERT_NE(first, nullptr);
    const std::string joined(first->Contents().begin(), first->Contents().end());
    // The space comes from the seam between the two streams. Without it the bytes would read qQ,
    // one token instead of two operators.
    EXPECT_EQ(joined, "q Q");
    const C_PDF_PageTreeNode_or_Page* second = document->GetPage(2, 1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(std::string(second->Contents().begin(), second->Contents().end()), "0 0 m");
    // Pages run from 1 to 2 here, so 0 and 3 are the nearest numbers outside the range on either
    // side.
    EXPECT_EQ(document->GetPage(0, 0), nullptr);
    EXPECT_EQ(document->GetPage(3, 0), nullptr);
}

TEST(CPDFPageTreeTest, AnnotationsComeWithResourcesAndAreReadOnFirstUse) {
    constexpr const char* kLink = "<< /Type /Annot /Subtype /Link /Rect [0 0 10 10] /A << /S /URI "
                                  "/URI (https://a.org/) >> >>";
    struct Case {
        const char* name;
        std::string kids;
        std::string page; // object 3 when the kids refer to it
        std::string more; // object 4
    };
    // The three ways a page can hold its Annots: an array in the page's own object, which is read
    // again from that object; a reference, which is copied; and an array in a page written
    // straight into Kids, which has no object to read again and so is copied too. The null entries
    // keep the object numbers the same in each case.
    const Case cases[] = {
        {"ArrayInThePageObject", "3 0 R", "<< /Type /Page /Annots [" + std::string(kLink) + "] >>",
         "null"},
        {"ReferenceToAnArray", "3 0 R", "<< /Type /Page /Annots 4 0 R >>",
         "[" + std::string(kLink) + "]"},
        {"PageWrittenInKids", "<< /Type /Page /Annots [" + std::string(kLink) + "] >>", "null",
         "null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PdfBuilder pdf;
        pdf.AddObject("<< /Type /Catalog /Pages 2 0 R >>");
        pdf.AddObject("<< /Type /Pages /Kids [" + c.kids + "] /Count 1 >>");
        pdf.AddObject(c.page);
        pdf.AddObject(c.more);
        pdf.SetTrailer("/Root 1 0 R");
        const auto document = OpenBuilt(pdf);
        // A plain request builds neither resources nor annotation list. These checks must come
        // before GetPageWithResources, which adds both to the page.
        EXPECT_EQ(document->GetPage(1, 0)->Resources(), nullptr);
        EXPECT_EQ(document->GetPage(1, 0)->annotationList, nullptr);
        const C_PDF_PageTreeNode_or_Page* page = document->GetPageWithResources(1, 0);
        EXPECT_NE(page->Resources(), nullptr);
        ASSERT_NE(page->annotationList, nullptr);
        EXPECT_EQ(page->annotations, page->annotationList.get());
        // The list exists but is unread until LinkCount asks for its content, so the order of
        // these three checks matters.
        EXPECT_FALSE(page->annotationList->Read());
        EXPECT_EQ(page->annotations->LinkCount(), 1);
        EXPECT_TRUE(page->annotationList->Read());
        EXPECT_EQ(page->annotations->GetLinkURI(0), u"https://a.org/");
        // Released with the page's record, the list is read anew on the next request.
        document->ReleasePageRecord(1);
        // The same page pointer is used after the release: the node stays in the tree and loses
        // its list, along with the base record's pointer to it.
        EXPECT_EQ(page->annotationList, nullptr);
        EXPECT_EQ(page->annotations, nullptr);
        EXPECT_NE(page->Resources(), nullptr) << "cached forms may borrow the resources";
        page = document->GetPageWithResources(1, 0);
        ASSERT_NE(page->annotations, nullptr);
        EXPECT_EQ(page->annotations->LinkCount(), 1);
    }
}

// Pages that write the same Resources value share one copy of it; a different value is kept
// apart, and the shared one still resolves for every page.
TEST(CPDFPageTreeTest, RepeatedResourcesAreKeptOnce) {
    PdfBuilder pdf;
    pdf.AddObject("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.AddObject("<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>");
    pdf.AddObject("<< /Type /Page /Resources << /Font << /F1 6 0 R >> >> >>");
    pdf.AddObject("<< /Type /Page /Resources << /Font << /F1 6 0 R >> >> >>");
    pdf.AddObject("<< /Type /Page /Resources << /Font << /F1 7 0 R >> >> >>");
    pdf.AddObject("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    pdf.AddObject("<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>");
    pdf.SetTrailer("/Root 1 0 R");
    const auto document = OpenBuilt(pdf);
    ASSERT_EQ(document->pageCount, 3);
    const C_PDF_PageTreeNode_or_Page* first = document->GetPage(1, 0);
    const C_PDF_PageTreeNode_or_Page* second = document->GetPage(2, 0);
    const C_PDF_PageTreeNode_or_Page* third = document->GetPage(3, 0);
    ASSERT_TRUE(first != nullptr && second != nullptr && third != nullptr);
    // Compares the shared pointers, not the dictionaries: equal means one copy in memory. The
    // third page differs from the first by a single font reference, 7 instead of 6, and that is
    // enough to keep it apart.
    EXPECT_EQ(first->resourcesValue, second->resourcesValue);
    EXPECT_NE(first->resourcesValue, third->resourcesValue);
    for (const std::int32_t number : {1, 2, 3}) {
        EXPECT_NE(document->GetPageWithResources(number, 0)->Resources(), nullptr);
    }
}

// Asking for resources alone does not create an annotation object; without an Annots entry the
// pointer stays null, so callers must test it.
TEST(CPDFPageTreeTest, PageWithoutAnnotsHasNoAnnotations) {
    const auto document = OpenBuilt(FlatPages("3 0 R", 1, 1));
    const C_PDF_PageTreeNode_or_Page* page = document->GetPageWithResources(1, 0);
    EXPECT_FALSE(page->HasAnnots());
    EXPECT_EQ(page->annotations, nullptr);
}

// Object 4 is the second page. Generation 0 matches exactly; generation 7 matches no page, so the
// page with the right object number is taken. Object 40 is no page under any generation and gives
// -1.
TEST(CPDFPageTreeTest, FindPageIndexFallsBackOnGeneration) {
    const auto document = OpenBuilt(FlatPages("3 0 R 4 0 R", 2, 2));
    const C_PDF_PageTree& tree = *document->PageTree();
    EXPECT_EQ(tree.FindPageIndex(4, 0), 2);
    EXPECT_EQ(tree.FindPageIndex(4, 7), 2);
    EXPECT_EQ(tree.FindPageIndex(40, 0), -1);
}

} // namespace
} // namespace Vantrel::QST
