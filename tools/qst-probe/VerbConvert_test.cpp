#include "tests/fixtures/LibreOffice.h"
#include "tests/fixtures/PdfBuilder.h"
#include "tests/fixtures/RtfGroups.h"
#include "tests/fixtures/TempDir.h"
#include "tools/qst-probe/testing/ProbeTestRun.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

using namespace Vantrel;

// Seconds one corpus document's conversion may take before it counts as a hang.
constexpr const char* kSecondsPerFile = "120";

std::size_t Lines(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST(VerbConvertTest, TargetsWithoutAWriterFailWithOneErrorLine) {
    const Testing::TempDir dir;
    Testing::PdfBuilder::OnePageText("Hello").WriteTo(dir / "in.pdf");
    struct Case {
        const char* name;
        std::vector<std::string> extra;
        int exitCode;
    };
    const Case cases[] = {
        {"Rtf", {(dir / "out.rtf").string()}, 0},
        {"Frames", {(dir / "f.rtf").string(), "--method", "frames"}, 0},
        {"Text", {(dir / "t.rtf").string(), "--method", "text"}, 0},
        {"NoLibreOffice", {(dir / "out.docx").string()}, 3},
        {"Drawing", {(dir / "out.dxf").string(), "--colours", "rgb", "--insert", "5,5"}, 0},
        {"OpenDocument", {(dir / "out.odt").string()}, 0},
        {"OpenDocumentFrames", {(dir / "f.odt").string(), "--method", "frames"}, 0},
        {"OpenDocumentTextMethod", {(dir / "t.odt").string(), "--method", "text"}, 2},
        {"BadScale", {(dir / "s.dxf").string(), "--scale", "0"}, 2},
        {"Unknown", {(dir / "out.xyz").string()}, 3},
        {"BadRange", {(dir / "r.rtf").string(), "--pages", "2"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No LibreOffice here: a Word target fails and keeps its RTF.
        std::vector<std::string> args = {"env",
                                         "QST_SOFFICE=/nonexistent/soffice",
                                         "QST_OFFICE_SHOW=0",
                                         Testing::ProbeProgram().string(),
                                         "convert",
                                         (dir / "in.pdf").string()};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const auto run = Testing::RunProgram(args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        if (c.exitCode == 3) {
            EXPECT_TRUE(run.err.starts_with("error: ")) << run.err;
            EXPECT_EQ(Lines(run.err), 1U) << run.err;
            EXPECT_FALSE(std::filesystem::exists(dir / c.extra[0]));
        }
    }
    EXPECT_TRUE(std::filesystem::exists(dir / "out.rtf"));
    EXPECT_TRUE(std::filesystem::exists(dir / "t.rtf"));
}

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every corpus document converts by each of the methods (or is refused as unreadable with exit
// 3), never crashes or hangs, writes balanced groups, and LibreOffice reads every RTF written,
// all in one run.
void ConvertTheCorpus(std::initializer_list<const char*> methods) {
    const auto corpus = Testing::CorpusFolder();
    if (!corpus) {
        GTEST_SKIP() << "no corpus beside the source tree";
    }
    ASSERT_TRUE(Testing::PeerAvailable("timeout"));
    ASSERT_TRUE(Testing::LibreOfficeAvailable());
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(*corpus)) {
        if (entry.is_regular_file() && entry.path().extension() == ".pdf") {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    const Testing::TempDir dir;
    std::vector<std::filesystem::path> written;
    for (std::size_t k = 0; k < files.size(); ++k) {
        for (const char* method : methods) {
            SCOPED_TRACE(files[k].string() + " " + method);
            const std::filesystem::path out =
                dir / ("doc" + std::to_string(k) + "-" + method + ".rtf");
            const auto run = Testing::RunProgram(
                {"timeout", kSecondsPerFile, Testing::ProbeProgram().string(), "convert",
                 files[k].string(), out.string(), "--method", method});
            EXPECT_TRUE(run.exitCode == 0 || run.exitCode == 3) << run.exitCode << ' ' << run.err;
            EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos) << run.err;
            EXPECT_EQ(run.err.find("runtime error"), std::string::npos) << run.err;
            if (run.exitCode == 0) {
                EXPECT_TRUE(Testing::WalkRtfGroups(ReadFile(out)).Balanced());
                written.push_back(out);
            }
        }
    }
    ASSERT_FALSE(written.empty());
    std::filesystem::create_directory(dir / "odt");
    const auto office =
        Testing::ConvertWithLibreOffice(written, "odt", dir / "odt", std::chrono::seconds(600));
    ASSERT_TRUE(office.finished) << office.log;
    for (const auto& rtf : written) {
        const std::filesystem::path odt = dir / "odt" / rtf.stem().concat(".odt");
        EXPECT_TRUE(std::filesystem::exists(odt) && std::filesystem::file_size(odt) > 0)
            << rtf << '\n'
            << office.log;
    }
}

TEST(VerbConvertTest, EveryCorpusDocumentConvertsAndLibreOfficeReadsIt) {
    ConvertTheCorpus({"standard", "frames"});
}

TEST(VerbConvertTest, EveryCorpusDocumentConvertsByTheTextMethod) {
    ConvertTheCorpus({"text"});
}

} // namespace
