/*
 * Exercises the xref, obj, walk and stream verbs on one small PDF that the fixture writes anew for
 * each test. Printed formats are compared exactly, decoded stream data is compared with what qpdf
 * gives, and failures are told apart by exit code.
 */
#include "tests/fixtures/PdfBuilder.h"
#include "tests/fixtures/RunProgram.h"
#include "tests/fixtures/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

using Vantrel::Testing::ProgramRun;
using Vantrel::Testing::RunProbe;
using Vantrel::Testing::RunProgram;

class ReaderVerbsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Vantrel::Testing::PdfBuilder builder;
        builder.AddObject("<< /Type /Catalog /Pages 2 0 R >>");
        builder.AddObject("<< /Type /Pages /Kids [] /Count 0 >>");
        // Object 3 gathers the value kinds whose printing matters: an escaped name, a string with
        // escaped brackets, a hex string and an array that ends in a reference.
        builder.AddObject("<< /Name /A#20B /Text (a\\(b\\)) /Bytes <00FF> /List [1 2.5 4 0 R] >>");
        builder.AddStream("/Filter /FlateDecode",
                          Vantrel::Testing::Deflate("BT (decoded text) Tj ET\n"));
        builder.SetTrailer("/Root 1 0 R");
        builder.WriteTo(dir / "doc.pdf");
        file = (dir / "doc.pdf").string();
    }
    Vantrel::Testing::TempDir dir;
    std::string file;
};

TEST_F(ReaderVerbsTest, XrefObjAndWalkPrintTheirFormats) {
    // The count equals the 4 objects added, so the free entry 0 of the table is not in it.
    EXPECT_EQ(RunProbe({"xref", file}).out, "entries: 4\nkind: classic\nrebuilt: no\n");
    // Names and strings come back in their escaped form, and 4 0 R stays a reference instead of
    // being replaced by the stream.
    EXPECT_EQ(RunProbe({"obj", file, "3", "0"}).out, "<<\n"
                                                     "  /Name /A#20B\n"
                                                     "  /Text (a\\(b\\))\n"
                                                     "  /Bytes <00FF>\n"
                                                     "  /List [\n"
                                                     "    1\n"
                                                     "    2.5\n"
                                                     "    4 0 R\n"
                                                     "  ]\n"
                                                     ">>\n");
    // The 24 bytes are the decoded length of the only stream, line break included, not its
    // compressed size.
    EXPECT_EQ(RunProbe({"walk", file}).out,
              "objects: 4\nstreams: 1\nfailed: 0\nbytes: 24\nwarnings: 0\n");
}

TEST_F(ReaderVerbsTest, StreamWritesWhatQpdfDecodes) {
    const ProgramRun ours = RunProbe({"stream", file, "4", "0"});
    const ProgramRun qpdf = RunProgram({"qpdf", "--show-object=4", "--filtered-stream-data", file});
    // A missing qpdf fails this test rather than skipping it.
    ASSERT_EQ(qpdf.exitCode, 0) << "qpdf is needed for this test";
    EXPECT_EQ(ours.exitCode, 0);
    EXPECT_EQ(ours.out, qpdf.out);
}

TEST_F(ReaderVerbsTest, FailuresAndBadUsage) {
    const ProgramRun notStream = RunProbe({"stream", file, "3", "0"});
    EXPECT_EQ(notStream.exitCode, 3);
    EXPECT_EQ(notStream.err, "error: object 3 0 is not a stream\n");
    const ProgramRun missing = RunProbe({"xref", (dir / "absent.pdf").string()});
    EXPECT_EQ(missing.exitCode, 3);
    EXPECT_EQ(missing.err.rfind("error: ", 0), 0U);
    // Arguments that cannot be parsed, such as a word for a number or --password without a value,
    // give 2; the failures above, found while reading a file, give 3.
    EXPECT_EQ(RunProbe({"obj", file, "three", "0"}).exitCode, 2);
    EXPECT_EQ(RunProbe({"obj", file, "3", "0", "--password"}).exitCode, 2);
}

} // namespace
