/*
 * Builds small PDF documents in memory and reads their Names dictionary through the real resolver.
 * The cases cover the order and content of embedded file records, which destination wins among
 * equal keys, and where the walk of a damaged or deep tree stops. Objects refer to each other by
 * number, and the numbers follow the order of the Add calls, so inserting an object means
 * renumbering the references.
 */
#include "pdf/reader/C_PDF_NameDictionary.h"

#include "pdf/reader/testing/TestPdfDocument.h"
#include "platform/text/Utf.h"
#include "tests/fixtures/Bytes.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Vantrel::QST {
namespace {

using Vantrel::Testing::AsBytes;

using Testing::PdfBuilder;
using Testing::TestPdfDocument;

std::vector<std::string> Utf8(const std::vector<std::u16string>& texts) {
    std::vector<std::string> result;
    for (const auto& text : texts) {
        result.push_back(Platform::Utf16ToUtf8(text));
    }
    return result;
}

TEST(CPDFNameDictionaryTest, EmbeddedFilesComeInTreeOrderWithoutTheirData) {
    PdfBuilder builder;
    builder.AddObject("<< /Type /Catalog /Names << /EmbeddedFiles 2 0 R >> >>");
    builder.AddObject("<< /Names [(top.txt) << /F (top.txt) >>] /Kids [3 0 R 4 0 R] >>"); // 2
    builder.AddObject("<< /Limits [<FEFF00E9> <FEFF00E9>] /Names [<FEFF00E9> 5 0 R] >>"); // 3
    builder.AddObject("<< /Names [(z.bin) << /UF (z.bin) >>] >>");                        // 4
    builder.AddObject("<< /Type /Filespec /F (e.txt) /EF << /F 6 0 R >> >>");             // 5
    builder.AddStream("/Type /EmbeddedFile /Params << /Size 11 >>", "hello world");       // 6
    TestPdfDocument document(builder);
    const C_PDF_NameDictionary names(document.Catalog("Names"), document.Resolver(),
                                     document.Limits());

    // Root 2 has a pair of its own as well as two kids; its own pair comes first, then the kids in
    // their listed order.
    EXPECT_EQ(names.EmbeddedFileCount(), 3);
    EXPECT_EQ(Utf8(names.EmbeddedFileNames()),
              (std::vector<std::string>{"top.txt", "\u00E9", "z.bin"}));
    const S_PDF_EmbeddedFileEntry& embedded = names.EmbeddedFiles()[1];
    // The tree key <FEFF00E9> is big-endian UTF-16 with a byte order mark and gives the name "é",
    // while FileName() returns the /F text of object 5.
    EXPECT_EQ(Platform::Utf16ToUtf8(embedded.FileName()), "e.txt");
    ASSERT_TRUE(embedded.stream.has_value());
    EXPECT_EQ(embedded.stream->objectNumber, 6);
    EXPECT_EQ(embedded.stream->sizeBytes, 11);
    // The stream's dictionary is kept but not its data, so listing attachments does not hold their
    // contents in memory.
    EXPECT_TRUE(embedded.stream->dictionary->Payload().empty());
    // The file specification of top.txt has no /EF entry, hence no stream.
    EXPECT_FALSE(names.EmbeddedFiles()[0].stream.has_value());
}

TEST(CPDFNameDictionaryTest, DestinationLookupTakesTheFirstMatchAndStopsAtZeroBytes) {
    PdfBuilder builder;
    builder.AddObject("<< /Type /Catalog /Names << /Dests 2 0 R >> >>");
    builder.AddObject("<< /Names [(a) 1 (b) 2] /Kids [3 0 R] >>");
    builder.AddObject("<< /Names [(b) 3 (c\\000x) 4] >>");
    TestPdfDocument document(builder);
    const C_PDF_NameDictionary names(document.Catalog("Names"), document.Resolver(),
                                     document.Limits());

    struct Lookup {
        std::string_view name;
        double expected; // -1: not found
    };
    // "b" occurs in the root with 2 and in the kid with 3, and the root's value wins. The key
    // (c\000x) is indexed as "c", so looking up "c" finds 4. Case matters: "B" is absent.
    const Lookup lookups[] = {{"a", 1}, {"b", 2}, {"c", 4}, {"c\0y", 4}, {"B", -1}, {"d", -1}};
    for (const auto& lookup : lookups) {
        SCOPED_TRACE(lookup.name);
        const S_PDF_Object* found = names.FindDestination(AsBytes(lookup.name));
        EXPECT_EQ(found != nullptr ? found->GetNumber() : -1, lookup.expected);
    }
}

struct TreeCase {
    const char* name;
    const char* kidsOfDeepest;
    // Serves both as the parser's nesting limit and as the deepest tree level that is still read.
    int maxNesting;
    std::string_view lookup;
    bool found;
    bool warns;
};

// Root 2 -> 3 -> 4 -> 5: node 5 (depth 3) holds (deep) and has the kids given; node 6, when it
// is a kid of 5, holds (deeper) at depth 4. The limit also bounds the nesting inside each
// object, so it stays at 3 or more for the catalog to parse.
const TreeCase kTreeCases[] = {
    {"KidBackToRoot", "[2 0 R]", 256, "deep", true, true},
    {"KidToItself", "[5 0 R]", 256, "deep", true, true},
    {"DepthAtLimit", "[]", 3, "deep", true, false},
    {"DepthOnePast", "[6 0 R]", 3, "deeper", false, true},
};

TEST(CPDFNameDictionaryTest, NameTreesStopAtCyclesAndDepthLimit) {
    for (const auto& c : kTreeCases) {
        SCOPED_TRACE(c.name);
        PdfBuilder builder;
        builder.AddObject("<< /Type /Catalog /Names << /Dests 2 0 R >> >>");
        builder.AddObject("<< /Kids [3 0 R] >>");
        builder.AddObject("<< /Kids [4 0 R] >>");
        builder.AddObject("<< /Kids [5 0 R] >>");
        builder.AddObject(std::string("<< /Names [(deep) 7] /Kids ") + c.kidsOfDeepest + " >>");
        // Present in every document, but part of the tree only when the row lists 6 0 R as a kid.
        builder.AddObject("<< /Names [(deeper) 8] >>");
        S_PDF_Limits limits;
        limits.maxNesting = c.maxNesting;
        TestPdfDocument document(builder, limits);
        const C_PDF_NameDictionary names(document.Catalog("Names"), document.Resolver(), limits);
        // A cycle costs only the repeated kid: "deep" is still found and a warning is left. With a
        // limit of 3, node 5 at depth 3 is read, while node 6 at depth 4 is left out with a
        // warning.
        EXPECT_EQ(names.FindDestination(AsBytes(c.lookup)) != nullptr, c.found);
        EXPECT_EQ(!document.Warnings().empty(), c.warns);
    }
}

} // namespace
} // namespace Vantrel::QST
