#include "tests/fixtures/PdfBuilder.h"
#include "tests/fixtures/TempDir.h"
#include "tools/qst-probe/testing/ItemsTestRun.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace Vantrel;

// Characters without white space: CJK text has no blanks to split words at, and the peer and
// the items break lines of vertical text differently.
std::string WithoutSpace(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t' && c != '\f') {
            out += c;
        }
    }
    return out;
}

std::string ItemCharacters(const std::vector<Testing::ItemRow>& items) {
    std::string text;
    for (const auto& item : items) {
        text += item.text;
    }
    return WithoutSpace(text);
}

std::optional<std::string> PeerCharacters(const fs::path& file) {
    const auto output =
        Testing::RunPeer({"pdftotext", "-raw", "-enc", "UTF-8", file.string(), "-"});
    if (!output) {
        return std::nullopt;
    }
    return WithoutSpace(std::string(output->begin(), output->end()));
}

// A page that shows `hex` in a Type0 font with the predefined encoding CMap `encoding` and a
// CID font of the collection `ordering`, neither embedded nor with a ToUnicode map: the text
// comes only from the predefined maps.
void WritePredefinedCMapPdf(const fs::path& file,
                            const std::string& encoding,
                            const std::string& ordering,
                            const std::string& hex) {
    Testing::PdfBuilder pdf;
    pdf.AddObject("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.AddObject("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.AddObject("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] "
                  "/Resources << /Font << /F1 4 0 R >> >> /Contents 5 0 R >>");
    pdf.AddObject("<< /Type /Font /Subtype /Type0 /BaseFont /CJKFace /Encoding /" + encoding +
                  " /DescendantFonts [6 0 R] >>");
    pdf.AddStream("", "BT /F1 20 Tf 40 260 Td <" + hex + "> Tj ET");
    pdf.AddObject("<< /Type /Font /Subtype /CIDFontType2 /BaseFont /CJKFace "
                  "/CIDSystemInfo << /Registry (Adobe) /Ordering (" +
                  ordering + ") /Supplement 2 >> /DW 1000 >>");
    pdf.SetTrailer("/Root 1 0 R");
    pdf.WriteTo(file);
}

TEST(VerbItemsFontsTest, PredefinedCMapsGiveThePeersText) {
    struct Case {
        const char* name;
        const char* encoding;
        const char* ordering;
        const char* hex;
        const char* text; // UTF-8
        bool vertical;
    };
    const Case cases[] = {
        {"ShiftJis", "90ms-RKSJ-H", "Japan1", "93FA967B", "\xE6\x97\xA5\xE6\x9C\xAC", false},
        {"EucJapanese", "EUC-H", "Japan1", "A4A2A4A4", "\xE3\x81\x82\xE3\x81\x84", false},
        {"UnicodeJapanese", "UniJIS-UCS2-H", "Japan1", "30423044", "\xE3\x81\x82\xE3\x81\x84",
         false},
        {"SimplifiedChinese", "GBK-EUC-H", "GB1", "D6D0CEC4", "\xE4\xB8\xAD\xE6\x96\x87", false},
        {"TraditionalChinese", "ETen-B5-H", "CNS1", "A4A4A4E5", "\xE4\xB8\xAD\xE6\x96\x87", false},
        {"Korean", "KSCms-UHC-H", "Korea1", "C7D1B1DB", "\xED\x95\x9C\xEA\xB8\x80", false},
        {"VerticalShiftJis", "90ms-RKSJ-V", "Japan1", "93FA967B8CEA",
         "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", true},
        {"VerticalUnicode", "UniGB-UTF16-V", "GB1", "00480069", "Hi", true},
    };
    const Testing::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir / (std::string(c.name) + ".pdf");
        WritePredefinedCMapPdf(file, c.encoding, c.ordering, c.hex);
        const auto pages = Testing::AllPageItems(file);
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_EQ(ItemCharacters(pages[0]), c.text);
        const auto peer = PeerCharacters(file);
        ASSERT_TRUE(peer.has_value()) << "pdftotext failed";
        EXPECT_EQ(ItemCharacters(pages[0]), *peer);
        if (!c.vertical) {
            EXPECT_EQ(pages[0].size(), 1u);
            continue;
        }
        // Vertical writing: one column of glyphs from the top down, each below the one before.
        ASSERT_GE(pages[0].size(), 2u);
        for (std::size_t i = 1; i < pages[0].size(); ++i) {
            EXPECT_GT(pages[0][i].top, pages[0][i - 1].top);
            EXPECT_NEAR(pages[0][i].left + pages[0][i].right,
                        pages[0][i - 1].left + pages[0][i - 1].right, 20.0);
        }
    }
}

// The corpus's CJK files, whose fonts use predefined CMaps without ToUnicode maps.
TEST(VerbItemsFontsTest, CorpusFilesGiveThePeersCharactersInOrder) {
    const std::vector<fs::path> files = Testing::CorpusPdfFiles({"cid-cjk"});
    if (files.empty()) {
        GTEST_SKIP() << "the shared corpus is absent";
    }
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        const auto peer = PeerCharacters(file);
        ASSERT_TRUE(peer.has_value()) << "pdftotext failed";
        std::string ours;
        for (const auto& page : Testing::AllPageItems(file)) {
            ours += ItemCharacters(Testing::ReadingOrder(page));
        }
        EXPECT_EQ(ours, *peer);
    }
}

} // namespace
