/*
 * Checks the fonts verb against the external pdffonts tool. The verb is called in-process with
 * std::cout redirected into a string, pdffonts is run as a program, and both outputs are reduced
 * to rows that can be compared by name, kind and embedding. The comparison goes one way: a font
 * the verb lists must be known to pdffonts, while extra pdffonts rows pass. Before a test body
 * runs, the fixture pins the fontconfig file and tries the verb on a one-page document.
 */
#include "tests/fixtures/PdfBuilder.h"
#include "tests/fixtures/RunProgram.h"
#include "tests/fixtures/TempDir.h"
#include "tests/fixtures/TextFiles.h"
#include "tools/qst-probe/ProbeVerb.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <sstream>

namespace Vantrel::Probe {
namespace {

using Vantrel::Testing::Words;

namespace fs = std::filesystem;

struct FontRow {
    std::string name;
    std::string family; // our subtype, or pdffonts' type brought to our subtype's spelling
    bool embedded = false;
};

// The verb runs in this process, so its output is caught by swapping std::cout's buffer. Each line
// must have five words: the second is taken as the kind, the third as the name and the fourth as
// the yes/no embedding; the first and fifth go unread.
std::vector<FontRow> RunVerb(const fs::path& file) {
    std::ostringstream captured;
    std::streambuf* saved = std::cout.rdbuf(captured.rdbuf());
    const std::array<std::string, 1> args{file.string()};
    int code = kExitFailed;
    try {
        code = RunFontsVerb(args);
    } catch (...) {
        // The captured stream is destroyed as the exception leaves, so std::cout must get its own
        // buffer back first or later output would go through a dangling pointer.
        std::cout.rdbuf(saved);
        throw;
    }
    std::cout.rdbuf(saved);
    EXPECT_EQ(code, kExitOk);
    std::vector<FontRow> rows;
    std::istringstream lines(captured.str());
    for (std::string line; std::getline(lines, line);) {
        const std::vector<std::string> words = Words(line);
        EXPECT_EQ(words.size(), 5u) << line;
        // The failed count above does not end the function, so this guard keeps a short line from
        // being indexed past its end.
        if (words.size() == 5) {
            rows.push_back({words[2], words[1], words[3] == "yes"});
        }
    }
    return rows;
}

// Matching by prefix folds variants together: "Type 1C" starts with "Type 1" and becomes "Type1".
// No prefix in the table begins another, so their order does not matter. A type that matches none
// is returned unchanged.
std::string Family(std::string_view type) {
    constexpr std::pair<std::string_view, std::string_view> kFamilies[] = {
        {"CID TrueType", "Type0/CIDFontType2"},
        {"CID Type 0", "Type0/CIDFontType0"},
        {"TrueType", "TrueType"},
        {"Type 3", "Type3"},
        {"Type 1", "Type1"},
    };
    for (const auto& [prefix, family] : kFamilies) {
        if (type.starts_with(prefix)) {
            return std::string(family);
        }
    }
    return std::string(type);
}

// pdffonts' table: the type column lies between the "type" and "encoding" headings.
std::vector<FontRow> RunPdffonts(const fs::path& file) {
    std::istringstream lines(Testing::RunProgram({"pdffonts", file.string()}).out);
    std::string header;
    std::string rule;
    std::getline(lines, header);
    std::getline(lines, rule);
    const std::size_t typeAt = header.find("type");
    const std::size_t encodingAt = header.find("encoding");
    std::vector<FontRow> rows;
    // Without an "encoding" heading, as when pdffonts printed nothing, no row is read, and the
    // caller's check for an empty list then fails.
    for (std::string line; std::getline(lines, line) && encodingAt != std::string::npos;) {
        const std::vector<std::string> words = Words(line);
        if (words.size() < 6 || line.size() < encodingAt) {
            continue;
        }
        std::string type = line.substr(typeAt, encodingAt - typeAt);
        type.erase(type.find_last_not_of(' ') + 1);
        // The type may contain blanks, so the embedding column is counted from the end, ahead of
        // sub, uni and the two numbers of the object ID. In a row of eight words it is words[3].
        rows.push_back({words[0], Family(type), words[words.size() - 5] == "yes"});
    }
    return rows;
}

// Every font we list is one pdffonts lists, with the same kind and embedding.
void ExpectAgreesWithPdffonts(const fs::path& file) {
    SCOPED_TRACE(file.string());
    const std::vector<FontRow> ours = RunVerb(file);
    std::vector<FontRow> theirs = RunPdffonts(file);
    ASSERT_FALSE(theirs.empty());
    EXPECT_FALSE(ours.empty());
    for (const FontRow& row : ours) {
        const auto match = std::find_if(theirs.begin(), theirs.end(), [&row](const FontRow& other) {
            return other.name == row.name || (row.name == "-" && other.name == "[none]");
        });
        ASSERT_NE(match, theirs.end()) << row.name << " is not in pdffonts' list";
        EXPECT_EQ(row.family, match->family) << row.name;
        EXPECT_EQ(row.embedded, match->embedded) << row.name;
        // A matched row is used up, so two listed fonts of the same name need two pdffonts rows.
        theirs.erase(match);
    }
}

class VerbFontsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("FONTCONFIG_FILE", QST_PINNED_FONTS_CONF, 1);
        // A verb that throws on the simplest document is a failure of the verb, not a reason
        // to leave the suite out.
        const fs::path empty = dir.Path() / "probe.pdf";
        Testing::PdfBuilder::OnePageText("x").WriteTo(empty);
        try {
            (void)RunVerb(empty);
        } catch (const std::exception& e) {
            // A fatal failure in SetUp keeps the test body from running.
            FAIL() << "the fonts verb throws on a one-font page: " << e.what();
        }
    }
    Testing::TempDir dir;
};

TEST_F(VerbFontsTest, FixtureFontsAgreeWithPdffonts) {
    std::ifstream ttf("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
                      std::ios::binary);
    const std::string program((std::istreambuf_iterator<char>(ttf)),
                              std::istreambuf_iterator<char>());
    // The references below rely on objects being numbered in the order they are added: content 4,
    // fonts 5 and 6, descriptor 7, font program 8. Inserting one means renumbering the rest.
    Testing::PdfBuilder builder;
    builder.AddObject("<< /Type /Catalog /Pages 2 0 R >>");
    builder.AddObject("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    builder.AddObject("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R "
                      "/Resources << /Font << /F1 5 0 R /F2 6 0 R >> >> >>");
    builder.AddStream("", "BT /F1 12 Tf 10 10 Td (Ab) Tj /F2 12 Tf (c) Tj ET");
    builder.AddObject("<< /Type /Font /Subtype /TrueType /BaseFont /AAAAAA+LiberationSans "
                      "/Encoding /WinAnsiEncoding /FontDescriptor 7 0 R >>");
    builder.AddObject("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    builder.AddObject("<< /Type /FontDescriptor /FontName /AAAAAA+LiberationSans /Flags 32 "
                      "/FontFile2 8 0 R >>");
    builder.AddStream("", program);
    builder.SetTrailer("/Root 1 0 R");
    const fs::path file = dir.Path() / "fonts.pdf";
    builder.WriteTo(file);
    const std::vector<FontRow> rows = RunVerb(file);
    // The one-way comparison would not notice a missing font, so the count is pinned here: the
    // embedded LiberationSans and Helvetica, which has no font program.
    ASSERT_EQ(rows.size(), 2u);
    ExpectAgreesWithPdffonts(file);
}

TEST_F(VerbFontsTest, CorpusFontsAgreeWithPdffonts) {
    const auto corpus = Testing::CorpusFolder();
    if (!corpus) {
        GTEST_SKIP() << "no corpus beside the source tree";
    }
    for (const char* folder : {"type1", "truetype", "cff", "cid-cjk"}) {
        // An absent corpus skips the test, but a corpus without one of these folders fails it.
        ASSERT_TRUE(fs::is_directory(*corpus / folder)) << folder;
        for (const auto& entry : fs::directory_iterator(*corpus / folder)) {
            if (entry.path().extension() == ".pdf") {
                ExpectAgreesWithPdffonts(entry.path());
            }
        }
    }
}

} // namespace
} // namespace Vantrel::Probe
