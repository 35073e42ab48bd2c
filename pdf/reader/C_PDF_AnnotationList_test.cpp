/*
 * Feeds Annots arrays from small in-memory documents to C_PDF_AnnotationList and checks the links
 * and fields that come out. The tests cover the numbering of web links, the per-page cap, the
 * cleaning of link addresses and the grouping of a page's widgets. The catalog stands in for the
 * page by holding the array, and apart from the cap test's field case the lists are read in page
 * mode. The address cleaning is tested directly through CleanLinkUri.
 */
#include "pdf/reader/C_PDF_AnnotationList.h"

#include "pdf/reader/S_PDF_Limits.h"
#include "pdf/reader/testing/TestPdfDocument.h"
#include "platform/text/Utf.h"
#include "tests/fixtures/Bytes.h"

#include <gtest/gtest.h>
#include <string>

namespace Vantrel::QST {
namespace {

using Vantrel::Testing::AsBytes;

using Testing::PdfBuilder;
using Testing::TestPdfDocument;

// Catalog 1 holds the page's Annots array under /Annots; page 2 is the GoTo target.
TEST(CPDFAnnotationListTest, LinksWithAWebAddressAreNumberedInPageOrder) {
    PdfBuilder builder;
    // Object 99 is never added, so the list has to skip a reference that leads nowhere and go on
    // to object 7.
    builder.AddObject("<< /Type /Catalog /Annots [3 0 R 4 0 R 5 0 R 6 0 R 99 0 R 7 0 R] >>");
    builder.AddObject("<< /Type /Page >>");
    builder.AddObject("<< /Subtype /Link /Rect [10 20 110 40] "
                      "/A << /S /URI /URI (https://one.example/{x}\n) >> >>");    // 3
    builder.AddObject("<< /Subtype /Link /Rect [0 0 5 5] /Dest [2 0 R /Fit] >>"); // 4
    builder.AddObject("<< /Subtype /Link /Rect [1.5 2 3 4] /A 8 0 R >>");         // 5
    builder.AddObject("<< /Subtype /Text /Rect [0 0 1 1] >>");                    // 6
    builder.AddObject("<< /Subtype /Link /A << /S /URI >> >>");                   // 7
    builder.AddObject("<< /S /URI /URI (https://two.example/) >>");               // 8
    TestPdfDocument document(builder);
    const C_PDF_AnnotationList list(document.Catalog("Annots"), document.Resolver(),
                                    document.Limits(), false);

    // Objects 3, 4, 5 and 7 are links, but 4 has a destination instead of an address and 7 has a
    // URI action without a URI. Web link 0 is therefore object 3 and web link 1 is object 5, whose
    // action is reached through the reference to object 8.
    ASSERT_EQ(list.LinkCount(), 2);
    EXPECT_EQ(Platform::Utf16ToUtf8(list.GetLinkURI(0)), "https://one.example/x");
    EXPECT_EQ(Platform::Utf16ToUtf8(list.GetLinkURI(1)), "https://two.example/");
    // Starting at -1 makes an output that was never written stand out from a real coordinate and
    // from the zeros of a miss.
    float x1 = -1, y1 = -1, x2 = -1, y2 = -1;
    list.GetLinkRect(1, x1, y1, x2, y2);
    EXPECT_EQ((std::array{x1, y1, x2, y2}), (std::array{1.5F, 2.0F, 3.0F, 4.0F}));
    // With two web links, 2 is the first index past the end.
    list.GetLinkRect(2, x1, y1, x2, y2);
    EXPECT_EQ((std::array{x1, y1, x2, y2}), (std::array{0.0F, 0.0F, 0.0F, 0.0F}));
    EXPECT_TRUE(list.GetLinkURI(-1).empty());

    ASSERT_EQ(list.Links().size(), 4U);
    // Links() counts links without an address too, so position 1 is object 4 here, while web link
    // 1 is object 5.
    EXPECT_EQ(list.Links()[1].destination.pageObject, 2);
    EXPECT_EQ(list.Links()[1].objectNumber, 4);
    EXPECT_TRUE(list.Links()[3].uri.empty());
    EXPECT_TRUE(list.Fields().empty());
}

// A page's Annots array is read up to the limit (the default's value, the real bound) and the
// elements past it are dropped with a warning; a form's Fields array is no page and has no cap.
TEST(CPDFAnnotationListTest, PageAnnotationsStopAtTheLimit) {
    const std::int32_t limit = S_PDF_Limits{}.maxAnnotationsPerPage;
    struct Case {
        const char* name;
        std::int32_t elements;
        bool allFields;
        std::size_t read;
        bool warned;
    };
    const Case cases[] = {
        {"AtTheLimit", limit, false, static_cast<std::size_t>(limit), false},
        {"OnePast", limit + 1, false, static_cast<std::size_t>(limit), true},
        {"FieldsOnePast", limit + 1, true, static_cast<std::size_t>(limit) + 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string annots;
        for (std::int32_t i = 0; i < c.elements; ++i) {
            // The elements are written straight into the array, so no object numbers are involved.
            // The fields also share one name, which must not merge or drop them.
            annots += c.allFields ? "<</FT/Tx/T(f)>>" : "<</Subtype/Link/Rect[0 0 1 1]>>";
        }
        PdfBuilder builder;
        builder.AddObject("<< /Type /Catalog /Annots [" + annots + "] >>");
        TestPdfDocument document(builder);
        const C_PDF_AnnotationList list(document.Catalog("Annots"), document.Resolver(),
                                        document.Limits(), c.allFields);
        EXPECT_EQ(c.allFields ? list.Fields().size() : list.Links().size(), c.read);
        EXPECT_EQ(!document.Warnings().empty(), c.warned);
    }
}

TEST(CPDFAnnotationListTest, CleanLinkUriDropsControlsAndBraces) {
    // The tab and the braces go, while 0x7F stays. Byte 0xE9 becomes the single character U+00E9,
    // so the input is taken byte by byte and not as UTF-8.
    EXPECT_EQ(Platform::Utf16ToUtf8(CleanLinkUri(AsBytes("a\tb{c}\x7F\xE9"))), "abc\x7F\u00E9");
    // The explicit length of 5 carries the zero byte and the "cd" after it into the call; a plain
    // literal would end at the zero. The result must stop there as well.
    EXPECT_EQ(Platform::Utf16ToUtf8(CleanLinkUri(AsBytes(std::string_view("ab\0cd", 5)))), "ab");
}

TEST(CPDFAnnotationListTest, PageWidgetsGroupByParentAndLoneWidgetsStandAlone) {
    PdfBuilder builder;
    builder.AddObject("<< /Type /Catalog /Annots [3 0 R 4 0 R 5 0 R 6 0 R 7 0 R] >>");
    builder.AddObject("<< /FT /Btn /Ff 32768 /Kids [3 0 R 4 0 R] >>");            // 2 radio parent
    // The two radio widgets repeat FT and Ff, because an element of the array is read as a
    // top-level field and inherits neither from its parent.
    builder.AddObject("<< /Subtype /Widget /Parent 2 0 R /FT /Btn /Ff 32768 >>"); // 3
    builder.AddObject("<< /Subtype /Widget /Parent 2 0 R /FT /Btn /Ff 32768 >>"); // 4
    builder.AddObject("<< /Subtype /Widget /FT /Btn /T (lone1) >>");              // 5
    builder.AddObject("<< /Subtype /Widget /FT /Btn /T (lone2) >>");              // 6
    builder.AddObject("<< /Subtype /Widget /FT /Tx /Ff 4096 >>");                 // 7
    TestPdfDocument document(builder);
    const C_PDF_AnnotationList list(document.Catalog("Annots"), document.Resolver(),
                                    document.Limits(), false);

    ASSERT_EQ(list.Fields().size(), 5U);
    const auto group = [&](std::size_t i) { return list.Fields()[i]->groupIndex; };
    // The common Parent puts both radio widgets in one group, although object 2 is not in the
    // array itself. The check boxes have no parent, so each must get a group of its own.
    EXPECT_EQ(group(0), group(1));
    EXPECT_NE(group(2), group(1));
    EXPECT_NE(group(3), group(2));
    EXPECT_EQ(list.Fields()[4]->fieldType, FormFieldType::MultiLineText);
    // The multi-line text widget, object 7, is the one that sets this flag; the buttons do not.
    EXPECT_TRUE(list.HasTextFormField());
}

} // namespace
} // namespace Vantrel::QST
