/*
 * Builds a one-page PDF with a compressed content stream, lists its operators through the probe
 * and compares the whole output.
 */
#include "tests/fixtures/PdfBuilder.h"
#include "tests/fixtures/TempDir.h"
#include "tools/qst-probe/testing/ProbeTestRun.h"

#include <gtest/gtest.h>

namespace {

using Vantrel::Testing::ProbeProgram;
using Vantrel::Testing::RunPeer;

// A run without a result becomes empty text, which is also what the check for the absent page 2
// expects.
std::string Ops(const std::filesystem::path& file, const std::string& page) {
    const auto out = RunPeer({ProbeProgram().string(), "ops", file.string(), page}, {3});
    return out ? std::string(out->begin(), out->end()) : "";
}

TEST(VerbOpsTest, PrintsKeywordOpcodeAndKeptOperands) {
    // The page has no resources, so /F1, /GS0 and /P1 have to come from the content stream alone.
    // The short /G of the inline image must come out as DeviceGray, and the expected bytes=3 is
    // one more than the 2 bytes that 2 by 1 samples of 8 bits need.
    const std::string content = "q 1 0 0 1 10 20.5 cm BT /F1 12 Tf [(A) -120 (B)] TJ (Hi) Tj ET\n"
                                "/GS0 gs 0.5 /P1 scn BI /W 2 /H 1 /BPC 8 /CS /G ID \x01\x02 EI Q";
    Vantrel::Testing::PdfBuilder pdf;
    pdf.AddObject("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.AddObject("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.AddObject("<< /Type /Page /MediaBox [0 0 100 100] /Contents 4 0 R >>");
    pdf.AddStream("/Filter /FlateDecode", Vantrel::Testing::Deflate(content));
    pdf.SetTrailer("/Root 1 0 R");
    const Vantrel::Testing::TempDir dir;
    pdf.WriteTo(dir / "ops.pdf");
    EXPECT_EQ(Ops(dir / "ops.pdf", "1"), "q 201\n"
                                         "cm 203 1 0 0 1 10 20.5\n"
                                         "BT 601\n"
                                         "Tf 705 /F1 12\n"
                                         "TJ 904 [ (A) -120 (B) ]\n"
                                         "Tj 901 (Hi)\n"
                                         "ET 602\n"
                                         "gs 108 /GS0\n"
                                         "scn 1106 0.5 /P1\n"
                                         "BI 1301 W=2 H=1 BPC=8 CS=DeviceGray bytes=3\n"
                                         "Q 202\n");
    EXPECT_EQ(Ops(dir / "ops.pdf", "2"), "") << "a page that does not exist fails";
}

} // namespace
