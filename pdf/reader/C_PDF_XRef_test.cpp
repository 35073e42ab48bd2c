/*
 * Builds small PDF files in memory, opens them through OpenBytes and checks which copy of an
 * object is found and whether the cross-reference data had to be rebuilt. Classic-table files come
 * from PdfBuilder and AppendUpdate, while XRefStreamFile writes its bytes by hand so that W and
 * Index can disagree with the entries. Damage is made by editing a finished file as text, and
 * ObjectText reads the outcome back through the resolver.
 */
#include "pdf/reader/C_PDF_XRef.h"

#include "pdf/reader/C_PDF_Exception.h"
#include "pdf/reader/testing/ReaderTestSupport.h"

#include <gtest/gtest.h>

namespace Vantrel::QST {
namespace {

using namespace Vantrel::Testing;
using Vantrel::Testing::PdfBuilder;

// Catalog 1, pages 2 and object 3 "(old)", then two updates that redefine 3.
std::vector<std::uint8_t> UpdatedTwice() {
    PdfBuilder builder;
    builder.AddObject("<< /Type /Catalog /Pages 2 0 R >>");
    builder.AddObject("<< /Type /Pages /Kids [] /Count 0 >>");
    builder.AddObject("(old)");
    builder.SetTrailer("/Root 1 0 R");
    // Size is one more than the highest object number: 4 while the objects end at 3, then 5 once
    // the second update adds object 4.
    auto file = AppendUpdate(builder.Build(), {{3, "(middle)"}}, "/Size 4 /Root 1 0 R");
    return AppendUpdate(file, {{3, "(new)"}, {4, "42"}}, "/Size 5 /Root 1 0 R");
}

std::string ObjectText(C_PDF_Reader& reader, int number) {
    return std::string(reader.Resolver().FetchObject(number, 0)->Text());
}

TEST(CPDFXRefTest, NewestSectionWinsAcrossUpdates) {
    auto reader = OpenBytes(UpdatedTwice());
    EXPECT_EQ(ObjectText(*reader, 3), "new");
    EXPECT_EQ(ObjectText(*reader, 4), "42");
    EXPECT_FALSE(reader->XRef().Rebuilt());
    EXPECT_FALSE(reader->XRef().UsesStreams());
    EXPECT_TRUE(reader->Warnings().Texts().empty());
}

std::vector<std::uint8_t> Replace(std::vector<std::uint8_t> file,
                                  std::string_view from,
                                  std::string_view to,
                                  bool all = false) {
    std::string text = Text(file);
    // Works from the back, so without `all` only the last occurrence changes, which in an updated
    // file belongs to the newest section. The at > 0 test keeps at - 1 from wrapping round to
    // npos, which would start the search at the end again.
    for (std::size_t at = text.rfind(from); at != std::string::npos;
         at = all && at > 0 ? text.rfind(from, at - 1) : std::string::npos) {
        text.replace(at, from.size(), to);
    }
    return Bytes(text);
}

TEST(CPDFXRefTest, DamagedSectionsAreRebuiltAndTheLastCopyWins) {
    const std::vector<std::uint8_t> good = UpdatedTwice();
    const std::string text = Text(good);
    // The digits between "/Prev " (6 characters) and the next space: for "/Prev 512 " at p the
    // length is (p + 9) - p - 6 = 3.
    const std::string prevOfNewest =
        text.substr(text.rfind("/Prev ") + 6,
                    text.find(' ', text.rfind("/Prev ") + 6) - text.rfind("/Prev ") - 6);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> file;
    };
    // The edits leave the rest of the file usable: "startxerf" is as long as the word it replaces,
    // and the newest Prev stands behind its own table, so a number of another length moves neither
    // that table nor the objects before it.
    const Case cases[] = {
        {"StartxrefAtGarbage", SetStartXref(good, "7")},
        {"StartxrefPastTheEnd", SetStartXref(good, "99999999999")},
        {"NoStartxref", Replace(good, "startxref", "startxerf", true)},
        {"PrevPastTheEnd", Replace(good, "/Prev " + prevOfNewest, "/Prev 88888888")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto reader = OpenBytes(c.file);
        EXPECT_TRUE(reader->XRef().Rebuilt());
        EXPECT_EQ(ObjectText(*reader, 3), "new");
        // Object 4 exists only in the last update, so finding it shows that the scan went on to
        // the newest part of the file.
        EXPECT_EQ(ObjectText(*reader, 4), "42");
        EXPECT_NE(reader->Trailer().Root(), nullptr);
        EXPECT_FALSE(reader->Warnings().Texts().empty());
    }
}

TEST(CPDFXRefTest, TableWithRepeatedOffsetsIsRebuilt) {
    PdfBuilder builder;
    builder.AddObject("<< /Type /Catalog /Pages 2 0 R >>");
    builder.AddObject("<< /Type /Pages /Kids [] /Count 0 >>");
    builder.AddObject("(three)");
    builder.SetTrailer("/Root 1 0 R");
    std::string text = Text(builder.Build());
    // Every in-use entry gets offset zero, a damage some writers produce.
    for (std::size_t at = text.find(" 00000 n"); at != std::string::npos;
         at = text.find(" 00000 n", at + 1)) {
        // The match starts at the space after the ten-digit offset, hence at - 10. Ten digits
        // replace ten, so startxref still points at the table and only the entries are wrong. The
        // pattern itself stays in place, so the search has to go on from at + 1.
        text.replace(at - 10, 10, "0000000000");
    }
    auto reader = OpenBytes(Bytes(text));
    EXPECT_TRUE(reader->XRef().Rebuilt());
    EXPECT_EQ(ObjectText(*reader, 3), "three");
}

// The newest section's Prev names itself, so the older sections are out of the chain.
TEST(CPDFXRefTest, PrevLoopIsRebuilt) {
    std::string text = Text(UpdatedTwice());
    // The leading newline keeps "startxref" from matching, and + 1 steps over it to the keyword
    // itself. This offset lies before the Prev being rewritten, so it stays right even if the
    // number changes length.
    const std::size_t newestXref = text.rfind("\nxref\n") + 1;
    const std::size_t prev = text.rfind("/Prev ") + 6;
    text.replace(prev, text.find(' ', prev) - prev, std::to_string(newestXref));
    auto reader = OpenBytes(Bytes(text));
    EXPECT_TRUE(reader->XRef().Rebuilt());
    EXPECT_EQ(ObjectText(*reader, 3), "new");
    // Object 2 is written only in the first section, which the looping chain no longer reaches.
    EXPECT_TRUE(reader->Resolver().FetchObject(2, 0)->Is(PdfType::Dictionary));
}

// A file whose only cross-reference data is an uncompressed stream with the given W and Index
// and entries for objects 1, 2, 10 and 11, laid out as W [1 2 1] would have them.
std::vector<std::uint8_t> XRefStreamFile(std::string_view w, std::string_view index) {
    std::string out = "%PDF-1.5\n";
    std::vector<std::pair<int, std::size_t>> offsets;
    const std::pair<int, std::string_view> objects[] = {{1, "<< /Type /Catalog /Pages 2 0 R >>"},
                                                        {2, "<< /Type /Pages /Kids [] /Count 0 >>"},
                                                        {10, "(ten)"},
                                                        {11, "(eleven)"}};
    for (const auto& [number, body] : objects) {
        offsets.emplace_back(number, out.size());
        out += std::to_string(number) + " 0 obj\n" + std::string(body) + "\nendobj\n";
    }
    std::string data;
    auto entry = [&data](int type, std::size_t field2, int field3) {
        // Four bytes per entry, with the middle field high byte first: object 1 starts at 9, just
        // after the header line, and gives 01 00 09 00. Two bytes are enough for offsets up to
        // 65535, far beyond this file's length.
        data += static_cast<char>(type);
        data += static_cast<char>((field2 >> 8) & 0xFF);
        data += static_cast<char>(field2 & 0xFF);
        data += static_cast<char>(field3);
    };
    entry(0, 0, 0);
    entry(1, offsets[0].second, 0);
    entry(1, offsets[1].second, 0);
    entry(1, offsets[2].second, 0);
    entry(1, offsets[3].second, 0);
    const std::size_t xref = out.size();
    out += "12 0 obj\n<< /Type /XRef /Size 13 /W " + std::string(w) + " " + std::string(index) +
           " /Root 1 0 R /Length " + std::to_string(data.size()) + " >>\nstream\n" + data +
           "\nendstream\nendobj\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return Bytes(out);
}

TEST(CPDFXRefTest, StreamEntriesFollowIndexSubsections) {
    auto reader = OpenBytes(XRefStreamFile("[1 2 1]", "/Index [0 3 10 2]"));
    EXPECT_TRUE(reader->XRef().UsesStreams());
    EXPECT_FALSE(reader->XRef().Rebuilt());
    EXPECT_EQ(reader->XRef().EntryCount(), 4U); // 0 is free
    EXPECT_EQ(ObjectText(*reader, 10), "ten");
    EXPECT_EQ(ObjectText(*reader, 11), "eleven");
    // Number 3 falls in the gap between the subsections 0 to 2 and 10 to 11, so it must not take
    // the entry that follows object 2.
    EXPECT_EQ(reader->XRef().Find(3, 0), nullptr);
}

TEST(CPDFXRefTest, BadStreamWidthsAndCountsAreBoundedByTheData) {
    struct Case {
        const char* name;
        std::string_view w;
        std::string_view index;
        bool rebuilt;
    };
    // In CountBeyondData the first subsection uses 12 of the 20 data bytes; the other 8 hold the
    // entries for 10 and 11, and reading stops there without a rebuild despite the count of
    // 4000000. The remaining cases give no usable layout, so object 10 has to be found by
    // scanning.
    const Case cases[] = {
        {"AllZeroWidths", "[0 0 0]", "", true},
        {"WidthPastEight", "[1 9 1]", "", true},
        {"NegativeWidth", "[1 -2 1]", "", true},
        {"CountBeyondData", "[1 2 1]", "/Index [0 3 10 4000000]", false},
        {"NegativeIndex", "[1 2 1]", "/Index [-5 3]", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto reader = OpenBytes(XRefStreamFile(c.w, c.index));
        EXPECT_EQ(reader->XRef().Rebuilt(), c.rebuilt);
        EXPECT_EQ(ObjectText(*reader, 10), "ten");
    }
}

TEST(CPDFXRefTest, InputWithoutPdfObjectsIsDamaged) {
    for (std::string_view input : {"", "hello world", "trailer << >> startxref 0 %%EOF"}) {
        SCOPED_TRACE(input);
        try {
            (void)OpenBytes(Bytes(input));
            ADD_FAILURE() << "opened";
        } catch (const C_PDF_Exception& e) {
            EXPECT_EQ(e.Code(), C_PDF_Exception::kDamagedDocument);
        }
    }
}

TEST(CPDFXRefTest, CatalogIsFoundByScanningWhenNoTrailerNamesIt) {
    const std::string file = "%PDF-1.4\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n"
                             "2 0 obj\n<< /Type /Pages /Kids [] /Count 0 >>\nendobj\n";
    auto reader = OpenBytes(Bytes(file));
    // Asserted, not just expected, because the next check dereferences the root.
    ASSERT_NE(reader->Trailer().Root(), nullptr);
    EXPECT_EQ(reader->Trailer().Root()->objectNumber, 1);
}

} // namespace
} // namespace Vantrel::QST
