#include "tests/fixtures/PdfBuilder.h"
#include "tests/fixtures/RunProgram.h"
#include "tests/fixtures/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace Vantrel::Probe {
namespace {

using Testing::RunProbe;
using Testing::TempDir;

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A figure with a footnote mark raised after it and a chemical formula with a lowered digit:
// "273.879.750" in Helvetica 10 with "1" in 6 points raised by 4, "H" "2" "O" with the "2" in
// 6 points lowered by 2.
std::filesystem::path WriteScriptsPdf(const std::filesystem::path& file) {
    Testing::PdfBuilder pdf;
    pdf.AddObject("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.AddObject("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.AddObject("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] "
                  "/Resources << /Font << /F1 4 0 R >> >> /Contents 5 0 R >>");
    pdf.AddObject("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica "
                  "/Encoding /WinAnsiEncoding >>");
    pdf.AddStream("", "BT /F1 10 Tf 72 700 Td (Total 273.879.750) Tj /F1 6 Tf 4 Ts (1) Tj "
                      "0 Ts ET BT /F1 10 Tf 72 650 Td (Water is H) Tj /F1 6 Tf -2 Ts (2) Tj "
                      "/F1 10 Tf 0 Ts (O here) Tj ET");
    pdf.SetTrailer("/Root 1 0 R");
    pdf.WriteTo(file);
    return file;
}

// A raised, smaller digit after a number is no part of the number: the item is no number, and
// RTF, OpenDocument text and HTML write the mark raised and the formula's digit lowered.
TEST(ConvertScriptsTest, RaisedAndLoweredDigitsStayApartFromTheFigures) {
    TempDir dir;
    const std::string pdf = WriteScriptsPdf(dir / "scripts.pdf").string();
    const auto items = RunProbe({"items", pdf, "1"});
    ASSERT_EQ(items.exitCode, 0) << items.err;
    EXPECT_EQ(items.out.find(" number"), std::string::npos) << items.out;

    const std::string rtf = (dir / "scripts.rtf").string();
    ASSERT_EQ(RunProbe({"convert", pdf, rtf}).exitCode, 0);
    const std::string rtfText = ReadFile(rtf);
    EXPECT_NE(rtfText.find("\\super"), std::string::npos);
    EXPECT_NE(rtfText.find("\\sub"), std::string::npos);

    const std::string odt = (dir / "scripts.odt").string();
    ASSERT_EQ(RunProbe({"convert", pdf, odt}).exitCode, 0);
    const auto content = Testing::RunProgram({"unzip", "-p", odt, "content.xml"});
    ASSERT_EQ(content.exitCode, 0);
    EXPECT_NE(content.out.find("style:text-position=\"super 58%\""), std::string::npos);
    EXPECT_NE(content.out.find("style:text-position=\"sub 58%\""), std::string::npos);

    const std::string html = (dir / "scripts.html").string();
    ASSERT_EQ(RunProbe({"convert", pdf, html}).exitCode, 0);
    const std::string htmlText = ReadFile(html);
    EXPECT_NE(htmlText.find("<sup>1</sup>"), std::string::npos) << htmlText;
    EXPECT_NE(htmlText.find("<sub>2</sub>"), std::string::npos) << htmlText;
}

} // namespace
} // namespace Vantrel::Probe
