#include "pdf/reader/C_PDF_ContentPieces.h"

#include "pdf/reader/testing/PageTreeFixtures.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace Vantrel::QST {
namespace {

using Testing::OpenBuilt;
using Testing::PdfBuilder;

struct Read {
    std::string bytes;
    std::size_t largestPiece = 0;
    std::size_t pieces = 0;
};

// A one-page document whose Contents is `contents`, the streams `streams` after it.
Read ReadContents(const std::string& contents,
                  const std::vector<std::pair<std::string, std::string>>& streams,
                  std::int64_t maxBytes = std::int64_t{1} << 30,
                  std::vector<std::string>* warnings = nullptr) {
    PdfBuilder pdf;
    pdf.AddObject("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.AddObject("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.AddObject("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents " + contents +
                  " >>");
    for (const auto& [dictionary, data] : streams) {
        pdf.AddStream(dictionary, data);
    }
    const auto document = OpenBuilt(pdf);
    C_PDF_PageTreeNode_or_Page* page = document->GetPage(1, 0);
    EXPECT_NE(page, nullptr);
    Read read;
    if (page == nullptr) {
        return read;
    }
    const auto pieces = page->ReadContentPieces(document->Resolver(), maxBytes);
    std::vector<std::uint8_t> piece;
    while (pieces->Next(piece)) {
        read.largestPiece = std::max(read.largestPiece, piece.size());
        ++read.pieces;
        read.bytes.append(piece.begin(), piece.end());
        piece.clear();
    }
    if (warnings != nullptr) {
        *warnings = document->Reader()->Warnings().Texts();
    }
    return read;
}

// A Flate stream that inflates to 64 MiB of blanks comes a MiB at a time, never whole.
TEST(CPDFContentPiecesTest, AFlateStreamIsInflatedAsItIsRead) {
    constexpr std::size_t kBlanks = std::size_t{64} << 20;
    const std::string plain = std::string(kBlanks, ' ') + "BT (end) Tj ET";
    const Read read = ReadContents("4 0 R", {{"/Filter /FlateDecode", Testing::Deflate(plain)}});
    EXPECT_EQ(read.bytes.size(), plain.size());
    EXPECT_TRUE(read.bytes.ends_with("BT (end) Tj ET"));
    EXPECT_LE(read.largestPiece, C_PDF_ContentPieces::kPieceBytes);
    EXPECT_GE(read.pieces, kBlanks / C_PDF_ContentPieces::kPieceBytes);
}

// A stream without filters comes a MiB at a time from its data, whole and in order; the limit
// cuts it as it cuts the others.
TEST(CPDFContentPiecesTest, AnUnfilteredStreamIsReadInPieces) {
    std::string plain;
    for (int i = 0; plain.size() < (std::size_t{5} << 20) + 7; ++i) {
        plain += std::to_string(i) + " w ";
    }
    for (const char* filter : {"", "/Filter []", "/Filter null"}) {
        SCOPED_TRACE(filter);
        const Read read = ReadContents("4 0 R", {{filter, plain}});
        EXPECT_EQ(read.bytes, plain);
        EXPECT_LE(read.largestPiece, C_PDF_ContentPieces::kPieceBytes);
        EXPECT_EQ(read.pieces, 6U);
    }
    EXPECT_EQ(ReadContents("4 0 R", {{"", plain}}, 1000).bytes, plain.substr(0, 1000));
}

// Parts are joined by one space, a part that cannot be decoded stands as a space, and other
// filters are decoded whole; the limit cuts the whole with a warning.
TEST(CPDFContentPiecesTest, PartsJoinAsTheWholeContentsDo) {
    const std::vector<std::pair<std::string, std::string>> streams = {
        {"/Filter /FlateDecode", Testing::Deflate("0 0 m")},
        {"/Filter /ASCIIHexDecode", "3120312077>"},
        {"/Filter /FlateDecode", "not zlib"},
        {"", "S"},
    };
    EXPECT_EQ(ReadContents("[4 0 R 5 0 R 6 0 R 7 0 R]", streams).bytes, "0 0 m 1 1 w   S");
    EXPECT_EQ(ReadContents("4 0 R", streams).bytes, "0 0 m");
    std::vector<std::string> warnings;
    EXPECT_EQ(ReadContents("[4 0 R 5 0 R]", streams, 8, &warnings).bytes, "0 0 m 1 ");
    EXPECT_NE(std::find(warnings.begin(), warnings.end(),
                        "page contents exceed the decoded-size limit and are cut"),
              warnings.end());
    EXPECT_TRUE(ReadContents("[]", streams).bytes.empty());
}

} // namespace
} // namespace Vantrel::QST
