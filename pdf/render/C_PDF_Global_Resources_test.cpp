/*
 * Checks how the fonts, colour spaces and XObjects of one document are looked up, shared, decoded
 * on demand and released. Every test builds a small two-page PDF in memory through Fixture.
 * Lookups through a page's resources give record pointers, and equal pointers mean that one record
 * is shared. Counts of fonts, warnings and held bytes show what the caches did behind those
 * lookups. A forced release drops font records, so the tests look fonts up again after it and do
 * not read through the earlier pointers.
 */
#include "pdf/render/C_PDF_Global_Resources.h"

#include "pdf/reader/C_PDF_Document.h"
#include "pdf/render/colour/S_PDF_ColorSpaceEntry.h"
#include "tests/fixtures/PdfBuilder.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace Vantrel::QST {
namespace {

using Testing::PdfBuilder;

// Objects: 1 catalog, 2 pages, 3 and 4 the pages with the given Resources, then `extra`.
struct Fixture {
    explicit Fixture(const std::string& resources1,
                     const std::string& resources2,
                     const std::vector<std::string>& extra,
                     std::int64_t budget = C_PDF_Global_Resources::kDefaultBudgetBytes)
        : document(C_PDF_Global_Resources::Factory(budget)) {
        PdfBuilder pdf;
        // The order of these calls fixes the object numbers, and the bodies refer to each other by
        // number. The page tree names 3 and 4, so `extra` starts at 5; an object added before it
        // would shift the references in the tests.
        pdf.AddObject("<< /Type /Catalog /Pages 2 0 R >>");
        pdf.AddObject("<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>");
        pdf.AddObject("<< /Type /Page /Resources " + resources1 + " >>");
        pdf.AddObject("<< /Type /Page /Resources " + resources2 + " >>");
        for (const std::string& body : extra) {
            if (body.rfind("stream:", 0) == 0) {
                // The first bar ends the dictionary part, so that part cannot hold a bar itself.
                // With the 7 characters of the prefix cut off, `stream:/N 4|icc` gives the
                // dictionary body `/N 4` and the data `icc`.
                const std::size_t bar = body.find('|');
                pdf.AddStream(body.substr(7, bar - 7), body.substr(bar + 1));
            } else {
                pdf.AddObject(body);
            }
        }
        pdf.SetTrailer("/Root 1 0 R");
        document.OpenMemory(pdf.Build(), u"", true);
    }

    // Page numbers start at 1, so page 1 has `resources1`. After a forced release this call builds
    // the page's resources anew.
    C_PDF_Resources& Resources(std::int32_t page) {
        return *document.GetPageWithResources(page, 0)->Resources();
    }
    C_PDF_Global_Resources& Caches() {
        return *dynamic_cast<C_PDF_Global_Resources*>(document.Caches());
    }
    // Counts warnings, not occurrences: one text that holds the words twice adds one. An expected
    // count of 1 after two equal lookups thus shows that the second added nothing.
    std::size_t WarningsContaining(std::string_view text) const {
        const auto& texts = document.Reader()->Warnings().Texts();
        return static_cast<std::size_t>(
            std::count_if(texts.begin(), texts.end(),
                          [&](const auto& t) { return t.find(text) != std::string::npos; }));
    }

    C_PDF_Document document;
};

// Gives null when nothing is found and also when the name leads to a record of another kind, so a
// non-null result proves that a font was found.
S_FixedPosSize_Font* FontOf(C_PDF_Resources& resources, std::string_view name) {
    return dynamic_cast<S_FixedPosSize_Font*>(resources.Find(name));
}

// The two F1 entries are direct values with one name but different contents, while both F2 entries
// refer to object 5. That makes three records: Courier, Symbol and the one Arial that the pages
// share.
TEST(CPDFGlobalResourcesTest, DirectValuesAreKeyedByTheirPlace) {
    Fixture f(
        "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Courier >> /F2 5 0 R >> >>",
        "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Symbol >> /F2 5 0 R >> >>",
        {"<< /Type /Font /Subtype /TrueType /BaseFont /Arial >>"});
    S_FixedPosSize_Font* first = FontOf(f.Resources(1), "F1");
    S_FixedPosSize_Font* second = FontOf(f.Resources(2), "F1");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->baseFont, "Courier");
    EXPECT_EQ(second->baseFont, "Symbol") << "two inline fonts must not share one record";
    EXPECT_EQ(FontOf(f.Resources(1), "F2"), FontOf(f.Resources(2), "F2"));
    EXPECT_EQ(f.Caches().FontCount(), 3U);
}

// Here the inline fonts are equal in content, so the pages are expected to share them although
// neither is a reference. F1 and the null F2 make two records for both pages together.
TEST(CPDFGlobalResourcesTest, EqualInlineFontsOfPagesShareOneRecordAcrossRelease) {
    const std::string fonts = "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Courier "
                              "/Encoding /WinAnsiEncoding >> /F2 null >> >>";
    Fixture f(fonts, fonts, {});
    S_FixedPosSize_Font* first = FontOf(f.Resources(1), "F1");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(FontOf(f.Resources(2), "F1"), first);
    EXPECT_EQ(FontOf(f.Resources(2), "F2"), FontOf(f.Resources(1), "F2"))
        << "the stand-in dictionary for a null entry is the same on every page";
    EXPECT_NE(FontOf(f.Resources(1), "F2"), first);
    EXPECT_EQ(f.Caches().FontCount(), 2U);
    // A forced release drops the records and the content index with them; the pages' next
    // resources build one record again, the same font as before.
    f.document.ReleaseCaches(true);
    // Page 2 is asked first this time, so the sharing is shown not to depend on which page builds
    // the record. `first` is not compared here, because its record went with the release.
    S_FixedPosSize_Font* rebuilt = FontOf(f.Resources(2), "F1");
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(FontOf(f.Resources(1), "F1"), rebuilt);
    EXPECT_EQ(rebuilt->baseFont, "Courier");
    EXPECT_EQ(rebuilt->encodingKind, kEncodingWinAnsi);
    EXPECT_EQ(f.Caches().FontCount(), 2U);
}

TEST(CPDFGlobalResourcesTest, FontsThatCannotBeReadAreSubstituted) {
    // Three unreadable fonts: a null entry, a reference to a string (object 5) and a reference to
    // object 77, which the file does not have. The null entry gives a Times-Roman TrueType font,
    // the other two give Helvetica marked as substituted.
    Fixture f("<< /Font << /FN null /FB 5 0 R /FM 77 0 R >> >>", "<< >>", {"(not a font)"});
    C_PDF_Resources& resources = f.Resources(1);
    ASSERT_NE(FontOf(resources, "FN"), nullptr);
    EXPECT_EQ(FontOf(resources, "FN")->baseFont, "Times-Roman");
    EXPECT_EQ(FontOf(resources, "FN")->subtype, "TrueType");
    for (const char* name : {"FB", "FM"}) {
        SCOPED_TRACE(name);
        ASSERT_NE(FontOf(resources, name), nullptr);
        EXPECT_TRUE(FontOf(resources, name)->substituted);
        EXPECT_EQ(FontOf(resources, name)->baseFont, "Helvetica");
    }
}

TEST(CPDFGlobalResourcesTest, FindHonoursContextAndNesting) {
    Fixture f("<< /ColorSpace << /RGB /DeviceCMYK /CS1 [/ICCBased 6 0 R] /Bad [/Nonsense] >>"
              " /Font << /Im1 5 0 R >> /XObject << /Im1 7 0 R /Fm1 8 0 R >> >>",
              "<< >>",
              {"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>", "stream:/N 4|icc",
               "stream:/Subtype /Image /Width 1 /Height 1 /BitsPerComponent 8 "
               "/ColorSpace /DeviceGray|x",
               "stream:/Subtype /Form /BBox [0 0 1 1] /Resources << /Font << /F2 5 0 R >> >>|q Q"});
    C_PDF_Resources& resources = f.Resources(1);
    C_PDF_Global_Resources& caches = f.Caches();
    using Space = IPDF_ResourceCaches::DeviceSpace;
    // The page defines its own RGB as DeviceCMYK, yet the device name wins over the entry. Pattern
    // gives the gray device space, as does a name that is listed nowhere.
    EXPECT_EQ(resources.Find("RGB", true), caches.DeviceColorSpace(Space::RGB));
    EXPECT_EQ(resources.Find("Pattern", true), caches.DeviceColorSpace(Space::Gray));
    auto* icc = dynamic_cast<S_PDF_ColorSpaceEntry*>(resources.Find("CS1", true));
    ASSERT_NE(icc, nullptr);
    EXPECT_EQ(icc->Components(), 4);
    auto* bad = dynamic_cast<S_PDF_ColorSpaceEntry*>(resources.Find("Bad", true));
    ASSERT_NE(bad, nullptr);
    EXPECT_EQ(bad->TypeCode(), S_PDF_ColorSpace::kDeviceGray) << "an unreadable space is gray";
    EXPECT_EQ(resources.Find("Nowhere", true), caches.DeviceColorSpace(Space::Gray));

    // Im1 names both a font and an image. The plain lookup gives the font, and only the fourth
    // argument turns the same name into the XObject.
    EXPECT_NE(dynamic_cast<S_FixedPosSize_Font*>(resources.Find("Im1")), nullptr);
    EXPECT_NE(dynamic_cast<S_PDF_XObject*>(resources.Find("Im1", false, false, true)), nullptr);
    // F2 is listed only in the resources of the form Fm1, so the plain lookup has to go down into
    // the form. With the third argument set it stays out of there and gives null.
    EXPECT_NE(FontOf(resources, "F2"), nullptr) << "found in the form's own resources";
    EXPECT_EQ(resources.Find("F2", false, true), nullptr);

    EXPECT_EQ(resources.Find("Missing"), nullptr);
    EXPECT_EQ(resources.Find("Missing"), nullptr);
    EXPECT_EQ(f.WarningsContaining("/Missing"), 1U);
}

TEST(CPDFGlobalResourcesTest, FormsThatNestAreBounded) {
    // Object 5 lists itself; objects 6 .. 6+59 form a chain longer than the nesting limit.
    std::vector<std::string> extra{
        "stream:/Subtype /Form /BBox [0 0 1 1] /Resources << /XObject << /Me 5 0 R >> >>|q Q"};
    // With 60 links the chain takes objects 6 to 65, each naming the next one. The last names
    // object 66, which is absent, so the chain ends there if nothing stops it earlier.
    constexpr int kChain = 60;
    for (int i = 0; i < kChain; ++i) {
        extra.push_back("stream:/Subtype /Form /BBox [0 0 1 1] /Resources << /XObject << /Next " +
                        std::to_string(7 + i) + " 0 R >> >>|q Q");
    }
    Fixture f("<< /XObject << /Self 5 0 R /Chain 6 0 R >> >>", "<< >>", extra);
    C_PDF_Resources& resources = f.Resources(1);
    auto* self = dynamic_cast<S_PDF_XObject*>(resources.Find("Self"));
    ASSERT_NE(self, nullptr);
    // The form's own entry must lead back to the same record. A new record for each step would
    // never come to an end.
    EXPECT_EQ(self->NestedResources()->Find("Me"), self);
    EXPECT_GE(f.WarningsContaining("nest deeper"), 1U);
}

TEST(CPDFGlobalResourcesTest, ImagesDecodeOnFirstUseWithinTheBudget) {
    // Two 8-byte images and a budget of 12 bytes: using one drops the other's bytes.
    const std::string image = "stream:/Subtype /Image /Width 8 /Height 1 /BitsPerComponent 8 "
                              "/ColorSpace /DeviceGray|";
    Fixture f("<< /XObject << /A 5 0 R /B 6 0 R >> >>", "<< /XObject << /A2 5 0 R >> >>",
              {image + "AAAAAAAA", image + "BBBBBBBB"}, 12);
    auto* a = dynamic_cast<S_PDF_XObject*>(f.Resources(1).Find("A"));
    auto* b = dynamic_cast<S_PDF_XObject*>(f.Resources(1).Find("B"));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a, f.Resources(2).Find("A2")) << "one record for one image reference";
    EXPECT_EQ(a->length, -1) << "listing an image must not decode it";
    C_PDF_XObjectCache& cache = f.Caches().XObjects();
    // The first use holds 8 of the 12 bytes. Using the second image makes 16, so the first is
    // dropped and 8 remain; the last use decodes the first again through the same record pointer.
    cache.Use(*a);
    EXPECT_EQ(a->length, 8);
    EXPECT_EQ(a->width, 8);
    cache.Use(*b);
    EXPECT_EQ(b->length, 8);
    EXPECT_EQ(a->length, -1) << "the least recently used image gives its bytes back";
    EXPECT_LE(cache.HeldBytes(), 12);
    cache.Use(*a);
    EXPECT_EQ(std::string(a->decoded.begin(), a->decoded.end()), "AAAAAAAA");
}

TEST(CPDFGlobalResourcesTest, PageImageIsTheCallersOwnRecord) {
    Fixture f("<< >>", "<< >>",
              {"stream:/Subtype /Image /Width 2 /Height 1 /BitsPerComponent 8 "
               "/ColorSpace /DeviceGray|ab",
               "<< /Not /AnImage >>"});
    // Object 5 is a 2 by 1 gray image whose two samples are the bytes `ab`. Object 6 is a plain
    // dictionary without a Subtype, so asking for it as an image gives null.
    C_PDF_PageTreeNode_or_Page* page = f.document.GetPageWithResources(1, 0);
    const ImageRecordPtr image = page->GetImage({{}, 5, 0});
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(std::string(image->decoded.begin(), image->decoded.end()), "ab");
    EXPECT_EQ(image->width, 2);
    EXPECT_EQ(page->GetImage({{}, 6, 0}), nullptr);
    EXPECT_EQ(f.Caches().XObjects().Count(), 0U) << "a copy for the caller is not cached";
}

TEST(CPDFGlobalResourcesTest, FormOperatorsAreParsedOnUse) {
    Fixture f("<< /XObject << /Fm 5 0 R >> >>", "<< >>",
              {"stream:/Subtype /Form /BBox [0 0 10 20] /Matrix [2 0 0 2 5 5]|1 0 0 RG 0 0 m"});
    auto* form = dynamic_cast<S_PDF_XObject*>(f.Resources(1).Find("Fm"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->bbox, (std::array<double, 4>{0, 0, 10, 20}));
    EXPECT_EQ(form->matrix[4], 5.0);
    EXPECT_TRUE(form->operators.empty());
    // The content `1 0 0 RG 0 0 m` becomes two entries, one for each operator, with the operands
    // kept inside them. Entry 1 is therefore `m`; before this use the list is empty although box
    // and matrix are already read.
    f.Caches().XObjects().Use(*form);
    ASSERT_EQ(form->operators.size(), 2U);
    EXPECT_EQ(form->operators[1].opcode, 301);
}

TEST(CPDFGlobalResourcesTest, ForcedReleaseKeepsColourSpacesAndDropsPageResources) {
    Fixture f("<< /Font << /F1 5 0 R >> /ColorSpace << /C 6 0 R >> >>", "<< >>",
              {"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>", "[/CalRGB << >>]"});
    const S_PDF_CachedResource* space = f.Resources(1).Find("C", true);
    // Only the colour space was looked up, yet the font counts already: building a page's
    // resources makes the records of the fonts it lists.
    EXPECT_EQ(f.Caches().FontCount(), 1U);
    f.document.ReleaseCaches(true);
    EXPECT_EQ(f.Caches().FontCount(), 0U);
    // GetPage does not load resources, so the null shows that the release took them from the page.
    // The next line loads them again and must find the very same colour space record.
    EXPECT_EQ(f.document.GetPage(1, 0)->Resources(), nullptr);
    EXPECT_EQ(f.Resources(1).Find("C", true), space);
    EXPECT_NE(FontOf(f.Resources(1), "F1"), nullptr);
    EXPECT_EQ(f.Caches().FontCount(), 1U);
}

TEST(CPDFGlobalResourcesTest, InlineImageColourSpaces) {
    Fixture f("<< /ColorSpace << /Foo /DeviceRGB >> >>", "<< >>", {});
    C_PDF_Global_Resources& caches = f.Caches();
    const S_PDF_Object rgb(PdfType::Name, "RGB");
    const S_PDF_Object foo(PdfType::Name, "Foo");
    // RGB is understood without any resources. Foo has a meaning only in the page's ColorSpace
    // dictionary, so it falls back to gray until that dictionary is passed in.
    EXPECT_EQ(caches.FindInlineImageColorSpace(rgb, nullptr, "t")->TypeCode(),
              S_PDF_ColorSpace::kDeviceRGB);
    EXPECT_EQ(caches.FindInlineImageColorSpace(foo, nullptr, "t")->TypeCode(),
              S_PDF_ColorSpace::kDeviceGray);
    EXPECT_EQ(caches.FindInlineImageColorSpace(foo, &f.Resources(1), "t")->TypeCode(),
              S_PDF_ColorSpace::kDeviceRGB);
}

} // namespace
} // namespace Vantrel::QST
