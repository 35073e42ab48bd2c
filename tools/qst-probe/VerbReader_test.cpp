#include "tests/fixtures/PdfBuilder.h"
#include "tests/fixtures/TempDir.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>

namespace {

struct ProbeRun {
    int exitCode = -1;
    std::string out;
};

std::filesystem::path ProgramDir() {
    if (const char* binDir = std::getenv("QST_BIN_DIR")) {
        return binDir;
    }
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin";
}

ProbeRun Shell(const std::string& command) {
    ProbeRun run;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    std::array<char, 4096> chunk{};
    while (std::size_t n = std::fread(chunk.data(), 1, chunk.size(), pipe)) {
        run.out.append(chunk.data(), n);
    }
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

ProbeRun Probe(const std::string& arguments) {
    return Shell("'" + (ProgramDir() / "qst-probe").string() + "' " + arguments);
}

class ReaderVerbsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Vantrel::Testing::PdfBuilder builder;
        builder.AddObject("<< /Type /Catalog /Pages 2 0 R >>");
        builder.AddObject("<< /Type /Pages /Kids [] /Count 0 >>");
        builder.AddObject("<< /Name /A#20B /Text (a\\(b\\)) /Bytes <00FF> /List [1 2.5 4 0 R] >>");
        builder.AddStream("/Filter /FlateDecode",
                          Vantrel::Testing::Deflate("BT (decoded text) Tj ET\n"));
        builder.SetTrailer("/Root 1 0 R");
        builder.WriteTo(dir / "doc.pdf");
        file = "'" + (dir / "doc.pdf").string() + "'";
    }
    Vantrel::Testing::TempDir dir;
    std::string file;
};

TEST_F(ReaderVerbsTest, XrefObjAndWalkPrintTheirFormats) {
    EXPECT_EQ(Probe("xref " + file).out, "entries: 4\nkind: classic\nrebuilt: no\n");
    EXPECT_EQ(Probe("obj " + file + " 3 0").out, "<<\n"
                                                 "  /Name /A#20B\n"
                                                 "  /Text (a\\(b\\))\n"
                                                 "  /Bytes <00FF>\n"
                                                 "  /List [\n"
                                                 "    1\n"
                                                 "    2.5\n"
                                                 "    4 0 R\n"
                                                 "  ]\n"
                                                 ">>\n");
    EXPECT_EQ(Probe("walk " + file).out,
              "objects: 4\nstreams: 1\nfailed: 0\nbytes: 24\nwarnings: 0\n");
}

TEST_F(ReaderVerbsTest, StreamWritesWhatQpdfDecodes) {
    const ProbeRun ours = Probe("stream " + file + " 4 0");
    const ProbeRun qpdf = Shell("qpdf --show-object=4 --filtered-stream-data " + file);
    ASSERT_EQ(qpdf.exitCode, 0) << "qpdf is needed for this test";
    EXPECT_EQ(ours.exitCode, 0);
    EXPECT_EQ(ours.out, qpdf.out);
}

TEST_F(ReaderVerbsTest, FailuresAndBadUsage) {
    const ProbeRun notStream = Probe("stream " + file + " 3 0");
    EXPECT_EQ(notStream.exitCode, 3);
    EXPECT_EQ(notStream.out, "error: object 3 0 is not a stream\n");
    const ProbeRun missing = Probe("xref '" + (dir / "absent.pdf").string() + "'");
    EXPECT_EQ(missing.exitCode, 3);
    EXPECT_EQ(missing.out.rfind("error: ", 0), 0U);
    EXPECT_EQ(Probe("obj " + file + " three 0").exitCode, 2);
    EXPECT_EQ(Probe("obj " + file + " 3 0 --password").exitCode, 2);
}

} // namespace
