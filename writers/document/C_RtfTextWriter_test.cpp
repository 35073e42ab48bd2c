#include "writers/document/C_RtfTextWriter.h"

#include "pdf/render/draw/C_PDF_ConversionSource.h"
#include "tests/fixtures/LibreOffice.h"
#include "tests/fixtures/RunProgram.h"
#include "tests/fixtures/TempDir.h"
#include "tests/fixtures/TextFiles.h"
#include "tools/qst-probe/testing/ProbeTestRun.h"
#include "writers/document/C_LayoutDocumentWriter.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>

namespace Vantrel::Testing {

namespace {

using Vantrel::Testing::ReadTextFile;
using Vantrel::Testing::Words;

using QST::S_LayoutWriterRequest;
using QST::S_LayoutWriterResult;

std::string SourceDir() {
    const char* dir = std::getenv("QST_SOURCE_DIR");
    return dir != nullptr ? dir : ".";
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

enum class Method { Standard, Text };

// Converts a PDF with one of the Word writers; a ".doc" or ".docx" target runs the Word step.
S_LayoutWriterResult
Convert(const std::filesystem::path& pdf, const std::filesystem::path& out, Method method) {
    QST::C_PDF_ConversionSource source(pdf);
    S_LayoutWriterRequest request;
    request.outputPath = out;
    const bool word = out.extension() != ".rtf";
    request.rtfOnly = !word;
    request.useTempRtf = word;
    request.office.showResults = false;
    if (method == Method::Text) {
        return QST::C_RtfTextWriter(source, request).Result();
    }
    return QST::C_LayoutDocumentWriter(source, request).Result();
}

// What python3-docx reads of a DOCX file (see docx-summary.py).
std::vector<std::string> DocxSummary(const std::filesystem::path& docx) {
    const ProgramRun run =
        RunProgram({"python3", SourceDir() + "/tests/fixtures/docx-summary.py", docx.string()});
    EXPECT_EQ(run.exitCode, 0) << docx << run.err;
    return Lines(run.out);
}

// The fixture PDFs are made once; each document is converted when a test first asks for it
// (the Word step runs LibreOffice once per Word document), so a test run alone pays only for
// what it reads.
class CRtfTextWriterTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir = std::make_unique<TempDir>();
        for (const char* kind : {"columns2", "columns3", "table-unruled"}) {
            const ProgramRun made =
                RunProgram({"python3", SourceDir() + "/tests/fixtures/make-layout-pdf.py", kind,
                            (*dir / (std::string(kind) + ".pdf")).string()});
            ASSERT_EQ(made.exitCode, 0) << made.err;
        }
    }
    static void TearDownTestSuite() {
        results.clear();
        dir.reset();
    }

    // The conversion of "<source>.pdf" to `name`, "<source>-text.docx" or "<source>.rtf" by
    // the Text method, "<source>-standard.doc" by the layout writer.
    static const S_LayoutWriterResult& Converted(const std::string& name) {
        const auto found = results.find(name);
        if (found != results.end()) {
            return found->second;
        }
        const std::filesystem::path path(name);
        const std::string stem = path.stem().string();
        const std::size_t dash = stem.rfind('-');
        const bool standard = stem.ends_with("-standard");
        const std::string source =
            path.extension() == ".rtf" || dash == std::string::npos ? stem : stem.substr(0, dash);
        return results[name] = Convert(*dir / (source + ".pdf"), *dir / name,
                                       standard ? Method::Standard : Method::Text);
    }

    // LibreOffice's text export of the documents, in one run.
    static std::vector<std::string> ExportedTexts(const std::vector<std::string>& names) {
        std::vector<std::filesystem::path> documents;
        for (const std::string& name : names) {
            EXPECT_TRUE(Converted(name).Succeeded()) << name << ": " << Converted(name).message;
            documents.push_back(*dir / name);
        }
        const TempDir out;
        const LibreOfficeRun run =
            ConvertWithLibreOffice(documents, "txt:Text", out.Path(), std::chrono::seconds(180));
        EXPECT_TRUE(run.finished) << run.log;
        std::vector<std::string> texts;
        for (const std::string& name : names) {
            texts.push_back(
                ReadTextFile(out / std::filesystem::path(name).replace_extension(".txt").string()));
        }
        return texts;
    }

    static std::unique_ptr<TempDir> dir;
    static std::map<std::string, S_LayoutWriterResult> results;
};

std::unique_ptr<TempDir> CRtfTextWriterTest::dir;
std::map<std::string, S_LayoutWriterResult> CRtfTextWriterTest::results;

// One document of both methods' DOC and DOCX a test, since each runs LibreOffice for its Word
// step: each carries its format's signature, python3-docx reads the DOCX paragraphs, and
// LibreOffice's text export of each holds the source's words in order.
class CRtfTextWriterWordTest : public CRtfTextWriterTest,
                               public ::testing::WithParamInterface<std::string> {};

TEST_P(CRtfTextWriterWordTest, WordDocumentsCarryTheirFormatAndTheSourcesWords) {
    ASSERT_TRUE(LibreOfficeAvailable());
    const std::string& name = GetParam();
    const std::vector<std::string> texts = ExportedTexts({name});
    const S_LayoutWriterResult& result = Converted(name);
    ASSERT_TRUE(result.Succeeded()) << result.message;
    const std::string expected =
        ReadTextFile(*dir / (name.substr(0, std::string_view("columnsN").size()) + ".txt"));
    EXPECT_GE(WordSimilarity(Words(expected), Words(texts[0])), 0.99) << texts[0];
    // No temporary RTF or half-written document is left beside the documents.
    for (const auto& entry : std::filesystem::directory_iterator(dir->Path())) {
        const std::string file = entry.path().filename().string();
        EXPECT_FALSE(file.starts_with(".") || file.ends_with("-text.rtf") ||
                     file.ends_with("-standard.rtf"))
            << file;
    }
    if (name.ends_with(".rtf")) {
        return;
    }
    EXPECT_TRUE(result.rtfPath.empty()) << result.rtfPath;
    EXPECT_FALSE(result.wordVersion.empty());
    const std::string bytes = ReadTextFile(*dir / name);
    if (name.ends_with(".doc")) {
        EXPECT_TRUE(bytes.starts_with("\xD0\xCF\x11\xE0"));
        return;
    }
    EXPECT_TRUE(bytes.starts_with("PK\x03\x04"));
    std::string paragraphs;
    for (const std::string& line : DocxSummary(*dir / name)) {
        if (line.starts_with("para\t")) {
            paragraphs.append(line, 5).append("\n");
        }
    }
    EXPECT_GE(WordSimilarity(Words(expected), Words(paragraphs)), 0.99) << paragraphs;
}

INSTANTIATE_TEST_SUITE_P(Methods,
                         CRtfTextWriterWordTest,
                         ::testing::Values("columns2-text.doc",
                                           "columns2-text.docx",
                                           "columns2-standard.doc",
                                           "columns2-standard.docx",
                                           "columns3.rtf"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             std::replace_if(
                                 name.begin(), name.end(),
                                 [](char c) { return c == '-' || c == '.'; }, '_');
                             return name;
                         });

// The grid comes back as a table of the source's rows and columns, cell for cell, both when
// LibreOffice reads the RTF for the Word step and in the DOCX it saves.
TEST_F(CRtfTextWriterTest, GridTablesOpenWithTheirRowsAndColumns) {
    ASSERT_TRUE(LibreOfficeAvailable());
    ASSERT_TRUE(Converted("table-unruled-text.docx").Succeeded())
        << Converted("table-unruled-text.docx").message;
    const std::vector<std::string> expected = Lines(ReadTextFile(*dir / "table-unruled.txt"));
    std::vector<std::string> rows;
    std::string shape;
    for (const std::string& line : DocxSummary(*dir / "table-unruled-text.docx")) {
        if (line.starts_with("table\t")) {
            shape = line;
        } else if (line.starts_with("row\t")) {
            rows.push_back(line.substr(4));
        }
    }
    EXPECT_EQ(shape, "table\t" + std::to_string(expected.size()) + "\t4");
    EXPECT_EQ(rows, expected);
}

TEST_F(CRtfTextWriterTest, ANumberThatEndsAPageIsKept) {
    ASSERT_TRUE(Converted("columns2.rtf").Succeeded()) << Converted("columns2.rtf").message;
    const std::vector<std::string> expected = Words(ReadTextFile(*dir / "columns2.txt"));
    ASSERT_FALSE(expected.empty());
    const std::string rtf = ReadTextFile(*dir / "columns2.rtf");
    // The footer's last word is the page number.
    EXPECT_NE(rtf.rfind(" " + expected.back() + " "), std::string::npos) << expected.back();
}

// A Word step without LibreOffice, or with one that fails, leaves the user's file as it was
// and keeps the RTF beside it, saying where.
TEST_F(CRtfTextWriterTest, AFailingWordStepKeepsTheRtfAndTheUsersFile) {
    const TempDir folder;
    const std::filesystem::path fails = folder / "failing-soffice";
    // Answers the probe, fails the conversion.
    std::ofstream(fails) << "#!/bin/sh\ncase \"$*\" in *--version*) echo 'LibreOffice 7.4'; "
                            "exit 0;; esac\nexit 1\n";
    std::filesystem::permissions(fails, std::filesystem::perms::owner_all);
    const std::pair<const char*, std::filesystem::path> cases[] = {
        {"Missing", folder / "no-soffice"}, {"Fails", fails}};
    for (const auto& [name, program] : cases) {
        SCOPED_TRACE(name);
        const std::filesystem::path target = folder / (std::string(name) + ".docx");
        std::ofstream(target) << "the user's earlier file";
        QST::C_PDF_ConversionSource source(*dir / "columns2.pdf");
        S_LayoutWriterRequest request;
        request.outputPath = target;
        request.rtfOnly = false;
        request.useTempRtf = true;
        request.office.soffice = program;
        request.office.showResults = false;
        const S_LayoutWriterResult result = QST::C_RtfTextWriter(source, request).Result();
        EXPECT_FALSE(result.Succeeded());
        const std::filesystem::path kept = folder / (std::string(name) + ".rtf");
        EXPECT_EQ(result.rtfPath, kept);
        EXPECT_NE(result.message.find("The RTF is kept at " + kept.string()), std::string::npos)
            << result.message;
        EXPECT_EQ(ReadTextFile(target), "the user's earlier file");
        EXPECT_TRUE(ReadTextFile(kept).starts_with("{\\rtf1"));
    }
}

} // namespace

} // namespace Vantrel::Testing
