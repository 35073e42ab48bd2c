/*
 * Checks the probe's links verb in two ways. A small PDF built in the test has its output compared
 * word for word, covering a web address, a named destination, a launch action and an annotation
 * that is no link. Then the first page of each PDF in the links corpus is read by both the probe
 * and a Python script over qpdf's JSON, and the rectangles are compared pair by pair in page
 * order. Targets are checked in the first test alone.
 */
#include "tests/fixtures/PdfBuilder.h"
#include "tests/fixtures/TempDir.h"
#include "tools/qst-probe/testing/ProbeTestRun.h"

#include <charconv>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Vantrel::Testing {
namespace {

TEST(VerbLinksTest, PrintsEachLinkWithItsRectangleAndTarget) {
    PdfBuilder builder;
    // The references rely on objects being numbered from 1 in the order they are added. The name
    // End therefore leads to object 4, the second entry of Kids, which is why the link to it must
    // print "page 2".
    builder.AddObject("<< /Type /Catalog /Pages 2 0 R /Dests << /End [4 0 R /Fit] >> >>");
    builder.AddObject("<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>");
    builder.AddObject("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] "
                      "/Annots [5 0 R 6 0 R 7 0 R 8 0 R] >>");
    builder.AddObject("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>");
    // Mixes whole and fractional numbers: 20.5 must keep its fraction, while 10 must print without
    // a decimal point.
    builder.AddObject("<< /Subtype /Link /Rect [10 20.5 110 40] "
                      "/A << /S /URI /URI (https://a.example/) >> >>");
    builder.AddObject("<< /Subtype /Link /Rect [0 0 5 5] /Dest /End >>");
    // The PDF form of the path, /c/tools/run.exe, must come out with a drive letter and
    // backslashes.
    builder.AddObject("<< /Subtype /Link /Rect [1 1 2 2] "
                      "/A << /S /Launch /F (/c/tools/run.exe) >> >>");
    // A Text annotation must give no line, so four annotations make three lines.
    builder.AddObject("<< /Subtype /Text /Rect [0 0 1 1] >>");
    TempDir folder;
    builder.WriteTo(folder / "links.pdf");

    const auto lines = RunProbeLines({"links", (folder / "links.pdf").string(), "1"});
    ASSERT_TRUE(lines.has_value());
    EXPECT_EQ(*lines, (std::vector<std::string>{"[10 20.5 110 40] -> https://a.example/",
                                                "[0 0 5 5] -> page 2",
                                                "[1 1 2 2] -> launch c:\\tools\\run.exe"}));
    // The document has two pages, so asking for page 3 must make the probe fail rather than print
    // nothing.
    EXPECT_FALSE(RunProbeLines({"links", (folder / "links.pdf").string(), "3"}).has_value());
}

// Link rectangles of one page as qpdf's JSON gives them: one line of four numbers per link.
constexpr const char* kQpdfLinkRects = R"(
import json, subprocess, sys
j = json.loads(subprocess.run(['qpdf', '--json', sys.argv[1]], capture_output=True).stdout)
objects = j['qpdf'][1]
def value(v):
    while isinstance(v, str) and v.endswith(' R'):
        o = objects.get('obj:' + v, {})
        v = o.get('value', o.get('stream', {}).get('dict'))
    return v
page = value(j['pages'][int(sys.argv[2]) - 1]['object'])
for a in value(page.get('/Annots')) or []:
    a = value(a)
    if isinstance(a, dict) and a.get('/Subtype') == '/Link':
        print(' '.join(repr(float(value(x))) for x in value(a.get('/Rect'))[:4]))
)";

// Reads numbers from either side's format, "[10 20.5 110 40" or "10.0 20.5 110.0 40.0". It stops
// at the first thing that is no number and returns what it has so far, so callers must check the
// count.
std::vector<double> Numbers(std::string_view text) {
    std::vector<double> numbers;
    while (!text.empty()) {
        const auto start = text.find_first_not_of("[] ");
        if (start == std::string_view::npos) {
            break;
        }
        text.remove_prefix(start);
        double number = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        if (error != std::errc()) {
            break;
        }
        numbers.push_back(number);
        // Moves past the number just read; without this the loop would read it again forever.
        text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    }
    return numbers;
}

TEST(VerbLinksTest, CorpusLinkRectanglesMatchQpdf) {
    const auto folder = CorpusFolder("links");
    if (!folder || !PeerAvailable("qpdf")) {
        GTEST_SKIP() << "corpus or qpdf absent";
    }
    for (const auto& file : PdfFiles(*folder)) {
        SCOPED_TRACE(file.filename().string());
        const auto theirs = RunLines({"python3", "-c", kQpdfLinkRects, file.string(), "1"});
        ASSERT_TRUE(theirs.has_value());
        const auto ours = RunProbeLines({"links", file.string(), "1"});
        ASSERT_TRUE(ours.has_value());
        // The loop below uses one index for both lists, so a differing count has to end the test
        // here.
        ASSERT_EQ(ours->size(), theirs->size());
        for (std::size_t i = 0; i < ours->size(); ++i) {
            // Cuts the line before the closing bracket, so "[0 0 5 5] -> page 2" leaves four
            // numbers and nothing of the target.
            const auto actual = Numbers((*ours)[i].substr(0, (*ours)[i].find(']')));
            const auto expected = Numbers((*theirs)[i]);
            ASSERT_EQ(actual.size(), 4U) << (*ours)[i];
            ASSERT_EQ(expected.size(), 4U) << (*theirs)[i];
            for (std::size_t k = 0; k < 4; ++k) {
                // The probe prints single-precision values and Python double-precision ones, so
                // the two are compared within a hundredth of a point instead of exactly.
                EXPECT_NEAR(actual[k], expected[k], 0.01) << (*ours)[i];
            }
        }
    }
}

} // namespace
} // namespace Vantrel::Testing
