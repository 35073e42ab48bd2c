/*
 * Runs a PostScript job through the ps2pdf verb with a stored option and a link file, then reads
 * the result back with pdfinfo and qpdf.
 */
#include "creator/library/testing/PostScriptFixture.h"
#include "tests/fixtures/RunProgram.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/fixtures/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>

namespace Vantrel::Probe {
namespace {

TEST(VerbPs2PdfTest, MakesThePdfWithTheStoredOptionsAndLinks) {
    if (!Testing::PeerAvailable("gs")) {
        GTEST_SKIP() << "gs missing";
    }
    const Testing::TempDir dir;
    // Must outlive the runs below: the reg verb stores the option and ps2pdf reads it in separate
    // processes, which share this folder through the environment.
    const Testing::ScopedEnv registry("QST_REGISTRY_DIR", dir.Path().string());
    // The unnamed stream closes at the end of the statement, so the file is complete before the
    // probe reads it.
    std::ofstream(dir / "in.ps") << Testing::MakePostScriptJob(2);
    std::ofstream(dir / "in.hbc") << "@Page 2@\n[/Rect [600 600 1800 900] /Border [0 0 0] "
                                     "/Action << /S /URI /URI (http://example.com/) >> /Subtype "
                                     "/Link /ANN pdfmark\n";
    // The value stored here is what must show up as PDF version 1.3 in the output.
    ASSERT_EQ(Testing::RunProbe({"reg", "set", "HKCU",
                                 "Software\\Vantrel\\Quillstone\\3.0\\Options\\Document",
                                 "PDFVersion", "1"})
                  .exitCode,
              0);
    // The space and the percent sign check that the name reaches the file system unchanged, since
    // pdfinfo and qpdf open the same path.
    const std::string out = (dir / "out 5%.pdf").string();
    const Testing::ProgramRun run = Testing::RunProbe(
        {"ps2pdf", (dir / "in.ps").string(), out, "--hbc", (dir / "in.hbc").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Testing::ProgramRun info = Testing::RunProgram({"pdfinfo", out});
    EXPECT_NE(info.out.find("PDF version:     1.3"), std::string::npos) << info.out;
    const Testing::ProgramRun links = Testing::RunProgram({"qpdf", "--json", out});
    EXPECT_NE(links.out.find("http://example.com/"), std::string::npos);

    // The output now exists and is not replaced, so the same conversion must fail with exit code 3
    // and an error text.
    const Testing::ProgramRun again = Testing::RunProbe({"ps2pdf", (dir / "in.ps").string(), out});
    EXPECT_EQ(again.exitCode, 3);
    EXPECT_NE(again.err.find("error: "), std::string::npos) << again.err;
    EXPECT_NE(again.err.find("EEC 0x00146a15"), std::string::npos) << again.err;
    EXPECT_EQ(Testing::RunProbe({"ps2pdf", "only-one"}).exitCode, 2);
}

} // namespace
} // namespace Vantrel::Probe
