/*
 * Checks the outline verb in two ways: against exact lines for a small PDF built here, and against
 * mutool for a folder of real files. For the second check ParseMutool and ParseProbe turn the two
 * output formats into the same OutlineLine, so that title, depth and page can be compared field by
 * field. The comparison relies on both tools listing the items in the same order.
 */
#include "tests/fixtures/PdfBuilder.h"
#include "tests/fixtures/TempDir.h"
#include "tools/qst-probe/testing/ProbeTestRun.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Vantrel::Testing {
namespace {

TEST(VerbOutlineTest, PrintsItemsIndentedWithTheirTargets) {
    PdfBuilder builder;
    // The name "intro" leads to object 4, the second entry in /Kids, so the item that uses it must
    // print page 2.
    builder.AddObject("<< /Type /Catalog /Pages 2 0 R /Outlines 5 0 R "
                      "/Names << /Dests << /Names [(intro) [4 0 R /Fit]] >> >> >>");
    builder.AddObject("<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>");
    builder.AddObject("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>");
    builder.AddObject("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>");
    builder.AddObject("<< /Type /Outlines /First 6 0 R >>");                                 // 5
    // The title is UTF-16 with a byte order mark: 0043 is "C" and 00E9 is the accented e. Its
    // /First makes object 7 a child, which is why that line is indented.
    builder.AddObject("<< /Title <FEFF004300E9> /Dest (intro) /First 7 0 R /Next 8 0 R >>"); // 6
    // The PDF string holds an escaped line break, which must print as a space to keep the item on
    // one line.
    builder.AddObject("<< /Title (Line\\nBreak) /Dest [3 0 R /XYZ null null null] >>");      // 7
    builder.AddObject("<< /Title (Web) /A << /S /URI /URI (https://a.example/) >> "          // 8
                      "/Next 9 0 R >>");
    builder.AddObject("<< /Title (Nowhere) >>"); // 9
    TempDir folder;
    builder.WriteTo(folder / "outline.pdf");

    const auto lines = RunProbeLines({"outline", (folder / "outline.pdf").string()});
    ASSERT_TRUE(lines.has_value());
    EXPECT_EQ(*lines, (std::vector<std::string>{"C\u00E9 -> page 2", "  Line Break -> page 1",
                                                "Web -> https://a.example/", "Nowhere"}));
}

struct OutlineLine {
    std::size_t depth = 0;
    std::string title;
    std::string page; // "N", or empty when the line names no page
};

// mutool's C-style escapes in a quoted title; control characters become spaces as in ours.
std::string Unescape(std::string_view quoted) {
    std::string text;
    for (std::size_t i = 0; i < quoted.size(); ++i) {
        char c = quoted[i];
        // An escaped quote or backslash stands for itself, and a lone backslash at the very end is
        // kept.
        if (c == '\\' && i + 1 < quoted.size()) {
            c = quoted[++i];
            c = (c == 'n' || c == 'r' || c == 't' || c == 'b' || c == 'f') ? ' ' : c;
        }
        // Without the cast, bytes of UTF-8 sequences such as 0xC3 would be negative where char is
        // signed and turn into spaces.
        text.push_back(static_cast<unsigned char>(c) < 0x20 ? ' ' : c);
    }
    return text;
}

// "|\t\t\"Title\"\t#page=3&..." : one tab per level after the marker.
std::optional<OutlineLine> ParseMutool(const std::string& line) {
    const auto open = line.find('"');
    // Searching from the end keeps escaped quotes inside the title from closing it early.
    const auto close = line.rfind('"');
    if (open == std::string::npos || close <= open) {
        return std::nullopt;
    }
    OutlineLine parsed;
    // The marker and one tab precede even a top-level title: a quote at index 2 is depth 0, and at
    // index 3 depth 1.
    parsed.depth = open - 2;
    parsed.title = Unescape(std::string_view(line).substr(open + 1, close - open - 1));
    const auto page = line.find("#page=", close);
    if (page != std::string::npos) {
        const auto end = line.find_first_not_of("0123456789", page + 6);
        // When the digits run to the end of the line, end is npos and the count is huge, so substr
        // simply stops at the end.
        parsed.page = line.substr(page + 6, end - page - 6);
    }
    return parsed;
}

OutlineLine ParseProbe(const std::string& line) {
    OutlineLine parsed;
    const auto indent = line.find_first_not_of(' ');
    parsed.depth = indent == std::string::npos ? 0 : indent / 2;
    std::string rest = indent == std::string::npos ? "" : line.substr(indent);
    // The last arrow separates the target, so a title with an arrow of its own stays whole when a
    // target follows. "  Line Break -> page 1" gives depth 1, title "Line Break" and page "1".
    const auto arrow = rest.rfind(" -> ");
    if (arrow != std::string::npos) {
        const std::string target = rest.substr(arrow + 4);
        parsed.page = target.rfind("page ", 0) == 0 ? target.substr(5) : "";
        rest.resize(arrow);
    }
    parsed.title = rest;
    return parsed;
}

TEST(VerbOutlineTest, CorpusOutlinesMatchMutool) {
    const auto folder = CorpusFolder("outlines");
    if (!folder || !PeerAvailable("mutool")) {
        GTEST_SKIP() << "corpus or mutool absent";
    }
    for (const auto& file : PdfFiles(*folder)) {
        SCOPED_TRACE(file.filename().string());
        const auto ours = RunProbeLines({"outline", file.string()});
        ASSERT_TRUE(ours.has_value()) << "the probe failed";
        const auto theirs = RunLines({"mutool", "show", file.string(), "outline"});
        if (!theirs) {
            continue; // mutool gives up on cyclic outlines; ours must only end (checked above)
        }
        ASSERT_EQ(ours->size(), theirs->size());
        for (std::size_t i = 0; i < ours->size(); ++i) {
            const auto expected = ParseMutool((*theirs)[i]);
            ASSERT_TRUE(expected.has_value()) << (*theirs)[i];
            const OutlineLine actual = ParseProbe((*ours)[i]);
            EXPECT_EQ(actual.title, expected->title);
            EXPECT_EQ(actual.depth, expected->depth) << actual.title;
            // Pages are compared only where mutool names one; a web link, for example, leaves the
            // field empty.
            if (!expected->page.empty()) {
                EXPECT_EQ(actual.page, expected->page) << actual.title;
            }
        }
    }
}

} // namespace
} // namespace Vantrel::Testing
