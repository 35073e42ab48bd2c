#include "writers/sheet/ExportPagesAsText.h"

#include "convert/model/IProgressSink.h"
#include "convert/model/testing/TextItemFixture.h"
#include "pdf/render/draw/C_PDF_ConversionSource.h"
#include "tests/fixtures/PdfBuilder.h"
#include "tests/fixtures/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace Vantrel::QST {
namespace {

using Testing::PdfBuilder;

// Two pages: a small table of three columns (one cell with an accented letter, two bytes in
// UTF-8), and a page without text.
PdfBuilder TableDocument() {
    PdfBuilder pdf;
    pdf.AddObject("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.AddObject("<< /Type /Pages /Kids [3 0 R 6 0 R] /Count 2 >>");
    pdf.AddObject("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] "
                  "/Resources << /Font << /F1 4 0 R >> >> /Contents 5 0 R >>");
    pdf.AddObject("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica "
                  "/Encoding /WinAnsiEncoding >>");
    std::string content = "BT /F1 12 Tf ";
    const char* rows[][3] = {{"Fruit", "Count", "Price"},
                             {"Apple", "5", "1.20"},
                             {"Caf\\351 au lait", "12", "3.50"},
                             {"Cherries", "7", "10.00"}};
    int y = 700;
    for (const auto& row : rows) {
        const int x[3] = {72, 272, 422};
        for (int c = 0; c < 3; ++c) {
            content += "1 0 0 1 " + std::to_string(x[c]) + " " + std::to_string(y) + " Tm (" +
                       row[c] + ") Tj ";
        }
        y -= 20;
    }
    content += "ET";
    pdf.AddStream("", content);
    pdf.AddObject("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 7 0 R >>");
    pdf.AddStream("", "0 0 m 10 10 l S");
    pdf.SetTrailer("/Root 1 0 R");
    return pdf;
}

struct ExportRun {
    std::filesystem::path pdfPath;
    std::unique_ptr<C_PDF_ConversionSource> source;
    NullProgressSink progress;

    explicit ExportRun(const std::filesystem::path& path) : pdfPath(path) {
        TableDocument().WriteTo(path);
        source = std::make_unique<C_PDF_ConversionSource>(path);
    }
    C_TextExportBuffer Export(const std::optional<std::filesystem::path>& file,
                              std::vector<std::int32_t> pages = {}) {
        return ExportPagesAsText(file, *source, progress, pages);
    }
};

std::vector<std::string> Lines(std::string_view text, std::string_view lineEnd) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(lineEnd, start)) != std::string_view::npos;
         start = end + lineEnd.size()) {
        lines.emplace_back(text.substr(start, end - start));
    }
    lines.emplace_back(text.substr(start));
    return lines;
}

// Where a word starts on its line, counted in characters (an accented letter is one).
std::size_t CharacterColumn(const std::string& line, std::string_view word) {
    const std::size_t byte = line.find(word);
    EXPECT_NE(byte, std::string::npos) << line;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < byte; ++i) {
        characters += (static_cast<unsigned char>(line[i]) & 0xC0) != 0x80 ? 1 : 0;
    }
    return characters;
}

TEST(ExportPagesAsTextTest, RowsBecomeLinesWithColumnsAtFixedCharacterPositions) {
    Testing::TempDir dir;
    ExportRun run(dir / "table.pdf");
    const C_TextExportBuffer buffer = run.Export(dir / "table.txt");
    ASSERT_TRUE(buffer.fileWritten) << buffer.message;
    ASSERT_TRUE(buffer.text.starts_with("\xEF\xBB\xBF"));
    // The table's page ends with five line ends and the export with one more; the page
    // without text writes nothing.
    ASSERT_TRUE(buffer.text.ends_with("10.00\n\n\n\n\n\n")) << buffer.text;
    const std::vector<std::string> lines = Lines(buffer.text.substr(3), "\n");
    ASSERT_GE(lines.size(), 4U);
    EXPECT_EQ(lines[0].find("Fruit"), 0U);
    EXPECT_NE(lines[2].find("Caf\xC3\xA9 au lait"), std::string::npos);
    // Columns start three blanks after the widest text before them, the same on every row
    // whatever bytes the text before them takes.
    const std::size_t second = CharacterColumn(lines[0], "Count");
    const std::size_t third = CharacterColumn(lines[0], "Price");
    EXPECT_EQ(second, std::string("Caf\xC3\xA9 au lait").size() - 1 + 3);
    EXPECT_EQ(third, second + std::string("Count").size() + 3);
    const char* const rows[][3] = {
        {"Apple", "5", "1.20"}, {"Caf\xC3\xA9", "12", "3.50"}, {"Cherries", "7", "10.00"}};
    for (std::size_t r = 0; r < 3; ++r) {
        SCOPED_TRACE(lines[r + 1]);
        EXPECT_EQ(CharacterColumn(lines[r + 1], rows[r][0]), 0U);
        EXPECT_EQ(CharacterColumn(lines[r + 1], rows[r][1]), second);
        EXPECT_EQ(CharacterColumn(lines[r + 1], rows[r][2]), third);
    }
    std::ifstream in(dir / "table.txt", std::ios::binary);
    std::stringstream written;
    written << in.rdbuf();
    EXPECT_EQ(written.str(), buffer.text);
}

// Written page by page, the file holds the same bytes as the whole export; a file that cannot
// be made leaves nothing behind and says so.
TEST(ExportPagesAsTextTest, PageByPageWritingGivesTheSameFile) {
    Testing::TempDir dir;
    ExportRun run(dir / "table.pdf");
    const C_TextExportBuffer whole = run.Export(std::nullopt);
    std::filesystem::path target = dir / "streamed.txt";
    const C_TextExportBuffer streamed = WritePagesAsText(target, *run.source, run.progress);
    ASSERT_TRUE(streamed.fileWritten) << streamed.message;
    EXPECT_TRUE(streamed.text.empty());
    std::ifstream in(target, std::ios::binary);
    std::stringstream written;
    written << in.rdbuf();
    std::string expected = whole.text;
    for (std::size_t at; (at = expected.find("\r\n")) != std::string::npos;) {
        expected.erase(at, 1); // the "\r" of "\r\n"
    }
    EXPECT_EQ(written.str(), expected);
    const C_TextExportBuffer failed =
        WritePagesAsText(dir / "missing" / "out.txt", *run.source, run.progress);
    EXPECT_FALSE(failed.fileWritten);
    EXPECT_FALSE(failed.message.empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

// Rows whose lines the page model read right to left are written from their right end: the
// cells from the last column to the first, each as far from the right-to-left rows' end as its
// column ends from it; a left-to-right row of the same page keeps its columns' starts.
TEST(ExportPagesAsTextTest, RightToLeftRowsReadFromTheirRightEnd) {
    const std::u16string shalom = u"\u05E9\u05DC\u05D5\u05DD"; // Hebrew, four characters
    const std::u16string olam = u"\u05E2\u05D5\u05DC\u05DD";
    const std::string shalom8 = "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D";
    const std::string olam8 = "\xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D";
    struct Cell {
        std::u16string text;
        std::int32_t row;
        std::int32_t column;
        bool rightToLeft;
    };
    const Cell cells[] = {
        {u"Name", 1, 1, false}, {u"Qty", 1, 3, false},   {shalom, 2, 1, true}, {olam, 2, 3, true},
        {shalom, 3, 2, true},   {u"Mixed", 4, 1, false}, {olam, 4, 2, true},
    };
    S_FixedPosSize_PageContent page = Testing::MakePageContent();
    std::vector<S_FixedPosSize_TextItem*> items;
    for (const Cell& cell : cells) {
        S_FixedPosSize_TextItem& item = Testing::AddItem(page, cell.text, 10.0F);
        item.selected = 1;
        item.row = cell.row;
        item.column = cell.column;
        item.rightToLeftLine = cell.rightToLeft ? 1 : 0;
        items.push_back(&item);
    }
    Testing::LinkItems(page, items);
    page.result = page.items;
    // Columns of 5, 6 and 4 characters: they start at 0, 8 and 17 and end at 5, 14 and 21.
    page.Bounds().RaiseColumnTextLength(1, 5);
    page.Bounds().RaiseColumnTextLength(2, 6);
    page.Bounds().RaiseColumnTextLength(3, 4);
    const std::string blanks3(3, ' ');
    const std::vector<std::string> expected = {
        "Name" + std::string(13, ' ') + "Qty",
        olam8 + std::string(12, ' ') + shalom8, // column 3 at 21 - 21, column 1 at 21 - 5
        std::string(7, ' ') + shalom8,          // column 2 at 21 - 14
        "Mixed" + blanks3 + olam8,              // not every cell right to left: columns' starts
    };
    EXPECT_EQ(Lines(PageGridText(page, "\n"), "\n"), expected);
}

TEST(ExportPagesAsTextTest, ClipboardTextEndsLinesWithCarriageReturns) {
    Testing::TempDir dir;
    ExportRun run(dir / "table.pdf");
    const std::string toFile = run.Export(dir / "a.txt").text;
    const C_TextExportBuffer clip = run.Export(std::nullopt);
    EXPECT_FALSE(clip.fileWritten);
    std::string expected;
    for (const char c : toFile) {
        expected += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    EXPECT_EQ(clip.text, expected);
}

TEST(ExportPagesAsTextTest, PagesOutsideTheListWriteNothing) {
    Testing::TempDir dir;
    ExportRun run(dir / "table.pdf");
    EXPECT_EQ(run.Export(dir / "b.txt", {2}).text, "\xEF\xBB\xBF\n");
    EXPECT_NE(run.Export(dir / "c.txt", {1}).text.find("Cherries"), std::string::npos);
}

TEST(ExportPagesAsTextTest, AFileThatCannotBeWrittenKeepsTheTextAndTheUsersFile) {
    Testing::TempDir dir;
    ExportRun run(dir / "table.pdf");
    const C_TextExportBuffer missing = run.Export(dir / "no-such-folder" / "x.txt");
    EXPECT_FALSE(missing.fileWritten);
    EXPECT_NE(missing.message.find("Could Not be Saved"), std::string::npos) << missing.message;
    EXPECT_NE(missing.text.find("Cherries"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir / "no-such-folder"));
}

} // namespace
} // namespace Vantrel::QST
