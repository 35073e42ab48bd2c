/*
 * Feeds small hand-written page contents to the shapes verb and compares the lines it prints.
 * Table-driven cases cover how strokes and fills become rules, opaque regions and recorded paths,
 * and one test fills the long-rule table to its limit. The last test takes mutool's trace of a
 * ruled table as an independent reference and looks for a matching rule for every traced line. All
 * tests build their PDF with WritePage and read the result through Shapes, which separates path
 * lines from the rest.
 */
#include "tests/fixtures/PdfBuilder.h"
#include "tests/fixtures/TempDir.h"
#include "tools/qst-probe/testing/ProbeTestRun.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace Vantrel;

// The height in box matters to the expected values, because printed y is that height less the PDF
// y: with the default 792, PDF y 100 prints as 692. The object numbers in the strings follow the
// order in which the objects are added, with the content stream as number 4.
void WritePage(const fs::path& file,
               const std::string& content,
               const std::string& box = "[0 0 612 792]") {
    Testing::PdfBuilder pdf;
    pdf.AddObject("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.AddObject("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.AddObject("<< /Type /Page /Parent 2 0 R /MediaBox " + box + " /Contents 4 0 R >>");
    pdf.AddStream("", content);
    pdf.SetTrailer("/Root 1 0 R");
    pdf.WriteTo(file);
}

enum class Kinds { Rules, Paths };

// The shapes verb's lines of one kind: rules and opaque regions, or recorded paths.
std::vector<std::string> Shapes(const fs::path& file, Kinds kinds = Kinds::Rules) {
    const auto lines = Testing::RunProbeLines({"shapes", file.string(), "1"});
    // EXPECT is used since ASSERT cannot return from a function with a result. After a failed run
    // the loop sees an empty list instead of reading an absent value.
    EXPECT_TRUE(lines.has_value());
    std::vector<std::string> kept;
    for (const std::string& line : lines.value_or(std::vector<std::string>{})) {
        // Keeps a line when being a path line agrees with what was asked for, so one comparison
        // serves both kinds.
        if ((line.rfind("path ", 0) == 0) == (kinds == Kinds::Paths)) {
            kept.push_back(line);
        }
    }
    return kept;
}

// Page y runs down from the top: a stroke at PDF y 700 is a rule at 92.
TEST(VerbShapesTest, RuleCases) {
    struct Case {
        const char* name;
        const char* content;
        std::vector<std::string> shapes;
    };
    // The numbers sit around the limits of the capture. A stroke 4 units below another merges into
    // it, keeping the first y of 92 and widening the span to 360. Two strokes of 100 with a gap of
    // 1 join to 201 and are then listed in both the long and the short table. A length of 4 or a
    // slant of 3 yields no rule.
    const Case cases[] = {
        {"LongStroke", "50 700 m 350 700 l S", {"hrule 50.00 350.00 92.00 -1"}},
        {"SecondStrokeFourBelowMerges",
         "50 700 m 350 700 l S 60 696 m 360 696 l S",
         {"hrule 50.00 360.00 92.00 -1"}},
        {"ShortStroke", "50 700 m 150 700 l S", {"shorthrule 50.00 150.00 92.00 -1"}},
        {"ShortStrokesEndToEndGrowLong",
         "50 700 m 150 700 l S 151 700 m 251 700 l S",
         {"hrule 50.00 251.00 92.00 -1", "shorthrule 50.00 251.00 92.00 -1"}},
        {"SegmentOfFourIgnored", "50 700 m 54 700 l S", {}},
        {"SlantedByThreeIgnored", "50 700 m 150 703 l S", {}},
        // The bar's first edge places it; its stamp is the fill's (the second operator).
        {"ThinBarKeepsItsStamp", "50 700 300 1 re f", {"hrule 50.00 350.00 92.00 2"}},
        // The right part is new, with the fill's stamp (the seventh operator); the fill's own
        // sides, 20 high, are short vertical rules.
        {"WhiteFillSplitsRule",
         "0 G 50 700 m 350 700 l S 1 g 150 690 100 20 re f",
         {"hrule 50.00 150.00 92.00 -1", "hrule 250.00 350.00 92.00 7",
          "shortvrule 82.00 102.00 250.00", "shortvrule 82.00 102.00 150.00",
          "opaque 150.00 82.00 250.00 102.00"}},
        {"WhiteFillRemovesRule",
         "50 700 m 350 700 l S 1 g 40 690 320 20 re f",
         {"shortvrule 82.00 102.00 360.00", "shortvrule 82.00 102.00 40.00",
          "opaque 40.00 82.00 360.00 102.00"}},
        {"VerticalStroke", "100 300 m 100 600 l S", {"vrule 192.00 492.00 100.00"}},
        {"WidePenNoVerticalRule", "5 w 100 300 m 100 600 l S", {}},
        {"FillOf21PointsNotExamined",
         "50 700 m 60 700 l 70 700 l 80 700 l 90 700 l 100 700 l 110 700 l 120 700 l 130 700 l "
         "140 700 l 150 700 l 160 700 l 170 700 l 180 700 l 190 700 l 200 700 l 210 700 l "
         "220 700 l 230 700 l 240 700 l 240 701 l h f",
         {}},
        {"SmallFillIsNotOpaque", "1 g 100 100 50 5 re f", {}},
        {"BigWhiteFillIsOpaque", "1 g 100 100 50 50 re f", {"opaque 100.00 642.00 150.00 692.00"}},
    };
    const Testing::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case name is also the file name, so names must be unique and fit for a path.
        const fs::path file = dir / (std::string(c.name) + ".pdf");
        WritePage(file, c.content);
        EXPECT_EQ(Shapes(file), c.shapes);
    }
}

// Paths as a writer that reproduces vector graphics has them recorded.
TEST(VerbShapesTest, PathCases) {
    struct Case {
        const char* name;
        const char* content;
        std::vector<std::string> paths;
    };
    // In the last case the stroke stays whole from 50 to 350, while the same content in RuleCases
    // has its rule split: a white fill alters the rule tables, not the recorded paths. The widened
    // bar keeps its top at 290 (792 - 502) and gets its bottom moved from 292 to 310.
    const Case cases[] = {
        // Recorded paths: a stroked triangle is one segment per side, a thin filled bar one
        // figure widened to 20 units (4 corners and the closing repeat), and a fill that holds
        // the whole clip records the clip's rectangle.
        {"StrokedTriangle",
         "100 100 m 200 100 l 150 200 l h S",
         {"path segment 2 100.00 692.00 200.00 692.00",
          "path segment 2 150.00 592.00 200.00 692.00",
          "path segment 2 100.00 592.00 150.00 692.00"}},
        {"ThinFilledBarWidened", "50 500 100 2 re f", {"path figure 5 50.00 290.00 150.00 310.00"}},
        {"FillAroundTheClip",
         "q 100 100 200 200 re W n -100 -100 m 500 -100 l 500 500 l -100 500 l h f Q",
         {"path figure 5 100.00 492.00 300.00 692.00"}},
        {"WhiteFillOverRule",
         "0 G 50 700 m 350 700 l S 1 g 150 690 100 20 re f",
         {"path segment 2 50.00 92.00 350.00 92.00", "path figure 5 150.00 82.00 250.00 102.00"}},
    };
    const Testing::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir / (std::string(c.name) + ".pdf");
        WritePage(file, c.content);
        EXPECT_EQ(Shapes(file, Kinds::Paths), c.paths);
    }
}

// The long-rule table holds 1000 rules: filled exactly, and with one stroke more, it keeps 1000.
TEST(VerbShapesTest, FullRuleTableStopsAdding) {
    const Testing::TempDir dir;
    for (const int strokes : {1000, 1001}) {
        SCOPED_TRACE(strokes);
        std::string content;
        for (int i = 0; i < strokes; ++i) {
            // The highest stroke is at 10 + 7 * 1000 = 7010, which is why the page below is 7100
            // high: all strokes must lie on it.
            const std::string y = std::to_string(10 + 7 * i); // 7 apart: no two merge
            content += "50 " + y + " m 350 " + y + " l S\n";
        }
        const fs::path file = dir / ("rules" + std::to_string(strokes) + ".pdf");
        WritePage(file, content, "[0 0 612 7100]");
        const auto shapes = Shapes(file);
        // Matching at position 0 leaves out "shorthrule" lines, which contain the same word
        // further in.
        EXPECT_EQ(std::count_if(shapes.begin(), shapes.end(),
                                [](const std::string& l) { return l.rfind("hrule ", 0) == 0; }),
                  1000);
    }
}

struct Segment {
    double x1, y1, x2, y2;
};

// The straight strokes `mutool draw -F trace` reports, mapped to page units through their
// transform.
std::vector<Segment> TracedSegments(const fs::path& file) {
    const auto lines =
        Testing::RunLines({"mutool", "draw", "-F", "trace", "-o", "-", file.string(), "1"});
    std::vector<Segment> segments;
    // An empty result makes the caller's check for 9 segments fail, so a failed trace cannot pass
    // as a match.
    if (!lines) {
        return segments;
    }
    static const std::regex transform(
        R"re(transform="([-\d.]+) ([-\d.]+) ([-\d.]+) ([-\d.]+) ([-\d.]+) ([-\d.]+)")re");
    static const std::regex point(R"re(<(moveto|lineto) x="([-\d.]+)" y="([-\d.]+)"/>)re");
    // Starts as the identity and keeps the last transform seen, because the points come on later
    // lines than the transform that applies to them.
    double m[6] = {1, 0, 0, 1, 0, 0};
    double lastX = 0, lastY = 0;
    for (const std::string& line : *lines) {
        std::smatch match;
        if (std::regex_search(line, match, transform)) {
            for (int i = 0; i < 6; ++i) {
                m[i] = std::stod(match[i + 1]);
            }
        } else if (std::regex_search(line, match, point)) {
            const double x = std::stod(match[2]), y = std::stod(match[3]);
            // The six numbers a b c d e f map a point to (a*x + c*y + e, b*x + d*y + f). With 1 0
            // 0 -1 0 792, the point (72, 700) becomes (72, 92), the same top-down units the verb
            // prints.
            const double px = m[0] * x + m[2] * y + m[4], py = m[1] * x + m[3] * y + m[5];
            if (match[1] == "lineto") {
                segments.push_back({lastX, lastY, px, py});
            }
            // Updated after a moveto as well, so the next lineto starts from the right point.
            lastX = px;
            lastY = py;
        }
    }
    return segments;
}

// A ruled table of 4 rows and 3 columns, its lines stroked one by one as table writers do.
TEST(VerbShapesTest, RuledTableMatchesMutoolTrace) {
    if (!Testing::PeerAvailable("mutool")) {
        GTEST_SKIP() << "mupdf-tools are absent";
    }
    std::ostringstream content;
    content << "0.5 w ";
    // Four rows need five horizontal lines, at y 700 down to 580, and three columns need four
    // vertical ones, which makes the 9 segments expected below.
    for (int row = 0; row <= 4; ++row) {
        content << "72 " << 700 - 30 * row << " m 522 " << 700 - 30 * row << " l S ";
    }
    for (const int x : {72, 222, 372, 522}) {
        content << x << " 700 m " << x << " 580 l S ";
    }
    const Testing::TempDir dir;
    WritePage(dir / "table.pdf", content.str());
    const auto traced = TracedSegments(dir / "table.pdf");
    // Must stop the test here: with no segments the loop would check nothing and pass.
    ASSERT_EQ(traced.size(), 9u);
    const auto shapes = Shapes(dir / "table.pdf");
    // Captures the kind, the two ends of the span and the position across it. The trailing .*
    // takes the stamp that only horizontal rules carry.
    static const std::regex rule(R"re((\w+) ([-\d.]+) ([-\d.]+) ([-\d.]+).*)re");
    for (const Segment& s : traced) {
        const bool level = std::abs(s.y1 - s.y2) < 0.01;
        bool found = false;
        for (const std::string& line : shapes) {
            std::smatch m;
            if (!std::regex_match(line, m, rule)) {
                continue;
            }
            const double a = std::stod(m[2]), b = std::stod(m[3]), c = std::stod(m[4]);
            // Long and short tables both count, as the trace makes no such distinction. The ends
            // are sorted first because a stroke may run either way, and each number may differ by
            // half a unit. The line at PDF y 670 is matched by a rule from 72 to 522 at 122.
            if (level && (m[1] == "hrule" || m[1] == "shorthrule")) {
                found |= std::abs(a - std::min(s.x1, s.x2)) <= 0.5 &&
                         std::abs(b - std::max(s.x1, s.x2)) <= 0.5 && std::abs(c - s.y1) <= 0.5;
            } else if (!level && (m[1] == "vrule" || m[1] == "shortvrule")) {
                found |= std::abs(a - std::min(s.y1, s.y2)) <= 0.5 &&
                         std::abs(b - std::max(s.y1, s.y2)) <= 0.5 && std::abs(c - s.x1) <= 0.5;
            }
        }
        EXPECT_TRUE(found) << "no rule for " << s.x1 << "," << s.y1 << " - " << s.x2 << "," << s.y2;
    }
}

} // namespace
