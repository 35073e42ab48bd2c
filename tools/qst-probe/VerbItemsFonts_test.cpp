#include "tests/fixtures/PdfBuilder.h"
#include "tests/fixtures/TempDir.h"
#include "tools/qst-probe/testing/ItemsTestRun.h"

#include <fstream>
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

// A Type 3 bitmap font as Ghostscript writes it from a PostScript program (glyph names in its
// Differences, no ToUnicode map): the text comes from the glyph names.
constexpr const char* kBitmapFont = R"ps(%!PS
/BitmapFont 8 dict def
BitmapFont begin
/FontType 3 def
/FontMatrix [0.125 0 0 0.125 0 0] def
/FontBBox [0 0 8 8] def
/Encoding 256 array def
0 1 255 { Encoding exch /.notdef put } for
Encoding 65 /A put
Encoding 66 /B put
Encoding 32 /space put
/CharProcs 4 dict def
CharProcs begin
/.notdef <0000000000000000> def
/space <0000000000000000> def
/A <183C66667E666600> def
/B <7C66667C66667C00> def
end
/BuildGlyph {
  1 index /CharProcs get exch get exch pop
  8 0 0 0 8 8 setcachedevice
  8 8 true [1 0 0 -1 0 8] 5 -1 roll imagemask
} def
/BuildChar { 1 index /Encoding get exch get 1 index /BuildGlyph get exec } def
end
/Bitmap BitmapFont definefont pop
/Bitmap findfont 24 scalefont setfont
72 700 moveto (ABBA BAB) show
72 660 moveto (BA) show
showpage
)ps";

TEST(VerbItemsFontsTest, Type3TextMatchesPdftotext) {
    if (!Testing::PeerAvailable("gs")) {
        GTEST_SKIP() << "ghostscript is absent";
    }
    const Testing::TempDir dir;
    std::ofstream(dir / "bitmap.ps", std::ios::binary) << kBitmapFont;
    const auto run = Testing::RunProgram(
        {"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=pdfwrite",
         "-sOutputFile=" + (dir / "bitmap.pdf").string(), (dir / "bitmap.ps").string()});
    ASSERT_TRUE(run.started && run.exitCode == 0);
    std::vector<fs::path> files{dir / "bitmap.pdf"};
    // pdfium's Type 3 test shows one glyph three times, two of them under skewed text
    // matrices: three items. Left out of the corpus folder: the Google Docs export replaces
    // each flag glyph by an ActualText of two characters, of which the glyph sink gives the
    // glyph as many units as its own text has (one character).
    for (const fs::path& file : Testing::CorpusPdfFiles({"type3"})) {
        if (file.filename() == "poppler-test__type3.pdf" ||
            file.filename() == "pdfium-gen__type3.pdf") {
            files.push_back(file);
        }
    }
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        const auto theirs = Testing::PdftotextRawWords(file);
        ASSERT_TRUE(theirs.has_value()) << "pdftotext failed";
        const auto ours = Testing::ItemWords(file);
        EXPECT_EQ(ours, *theirs) << Testing::FirstDifference(*theirs, ours);
    }
}

} // namespace
