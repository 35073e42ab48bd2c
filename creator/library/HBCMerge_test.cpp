/*
 * Checks the merge from its parts up to a finished PDF. The first three tests feed ParseHBC,
 * FindTextInFile and EndOfJobEntries with literal text and compare exact results. The fourth
 * covers the cases in which MergeHBCData has nothing to do or must refuse its input. The last one
 * builds an HBC text with the formatters, merges it, has Ghostscript make the PDF and compares a
 * listing of the annotations and outline, taken from qpdf's JSON, with the original texts.
 */
#include "creator/library/HBCMerge.h"

#include "creator/library/CZAROdadazo.h"
#include "creator/library/HBCFormat.h"
#include "creator/library/testing/PostScriptFixture.h"
#include "frontend/options/CCreationOptions.h"
#include "tests/fixtures/RunProgram.h"
#include "tests/fixtures/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace Vantrel::KRD {
namespace {

// Reads in binary, so comparisons are byte for byte; a file that cannot be opened gives an empty
// string.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(HBCMergeTest, SectionsByMarkers) {
    // Pages 2, 1 and 2; a page number and "@Bookmark@" may stand anywhere in the text; an "@"
    // that opens no marker belongs to its section.
    const std::string text = "ignored@Page 2@\nA a@b\n@Page 1@\nB\n@Page 2@C\n@Page x@D\n"
                             "@Bookmark@\nDOC @Page 3@ stays\n";
    const S_HBCSections sections = ParseHBC(text);
    // Page 2 occurs twice and counts twice, as sections are not joined by page; "ignored" stands
    // before the first marker and makes none.
    ASSERT_EQ(sections.pages.size(), 4u);
    EXPECT_EQ(sections.pages[0], (std::pair<std::int32_t, std::string>{2, "\nA a@b\n"}));
    EXPECT_EQ(sections.pages[1], (std::pair<std::int32_t, std::string>{1, "\nB\n"}));
    EXPECT_EQ(sections.pages[2], (std::pair<std::int32_t, std::string>{2, "C\n"}));
    // "x" is no number, so the section is kept under page 0, which MergeHBCData later leaves out.
    EXPECT_EQ(sections.pages[3].first, 0);
    // Once "@Bookmark@" is met the parse is over, so a page marker after it is plain text.
    EXPECT_EQ(sections.documentText, "DOC @Page 3@ stays\n");
    // The marker ends the text, so there is no following character to skip.
    EXPECT_TRUE(ParseHBC("@Bookmark@").documentText.empty());
}

TEST(HBCMergeTest, FindTextIsByteExactAcrossChunks) {
    // 10237 filler bytes put the zero byte at offset 10237 and "ab" at 10238 and 10239, the last
    // bytes of the first chunk; "cdef" opens the second.
    std::string data(10240 - 3, 'x');
    // The explicit length is needed, as a plain literal would end at its zero byte.
    data += std::string("\0ab", 3); // a zero byte right before the chunk boundary
    data += "cdef";
    data += std::string(30000, 'y') + "needle";
    // One stream serves all the searches, which also shows that each recovers from the end-of-file
    // state of the one before.
    std::istringstream in(data);
    // Found only through the carry-over: "ab" is in the first chunk, "cd" in the second.
    EXPECT_EQ(FindTextInFile(in, "abcd", 0), 10240 - 2);
    EXPECT_EQ(FindTextInFile(in, std::string_view("\0ab", 3), 0), 10240 - 3);
    // The text starts at offset 40244, in the fourth chunk, so windowStart has to stay right over
    // several rounds.
    EXPECT_EQ(FindTextInFile(in, "needle", 0), static_cast<std::int64_t>(data.size() - 6));
    // The start lies behind "ab", so the only occurrence is out of reach.
    EXPECT_EQ(FindTextInFile(in, "abcd", 10240), std::nullopt);
    EXPECT_EQ(FindTextInFile(in, "missing", 0), std::nullopt);
}

TEST(HBCMergeTest, EntriesNameTheirPageAndPoints) {
    // The address holds an escaped parenthesis and a "/Rect" of its own; both must come through
    // unchanged, while the real rectangle is converted. "/Border [0 0 0]" checks that the depth
    // returns to 1 before pdfmark.
    const std::string page = "[/Rect [600 600 1800 900] /Border [0 0 0] /Action << /S /URI "
                             "/URI (x\\)[/Rect [1 2 3 4]) >> /Subtype /Link /ANN pdfmark\n";
    // 600 units are 72 points, so the top edge is 792 - 72 = 720 and the bottom edge 792 - 108 =
    // 684.
    EXPECT_EQ(EndOfJobEntries(page, 3, 792),
              "{ [/SrcPg 3 /Rect [72.00 684.00 216.00 720.00] /Border [0 0 0] /Action << /S /URI "
              "/URI (x\\)[/Rect [1 2 3 4]) >> /Subtype /Link /ANN pdfmark } stopped pop\n");
    // Page 0 adds no /SrcPg. The second entry has no pdfmark, so it is popped and not run.
    EXPECT_EQ(EndOfJobEntries("[/Dest /A /Page 2 /DEST pdfmark\n[/Title (t", 0, 792),
              "{ [/Dest /A /Page 2 /DEST pdfmark } stopped pop\n{ [/Title (t } pop\n");
}

TEST(HBCMergeTest, NothingToDoAndBadFiles) {
    const Testing::TempDir dir;
    // Each temporary stream closes at the end of its statement, so the files are complete before
    // the merge opens them.
    std::ofstream(dir / "job.ps") << "%!PS\n";
    std::ofstream(dir / "empty.hbc");
    std::ofstream(dir / "one.hbc") << "@Page 1@\n[/Rect [0 0 1 1] /ANN pdfmark\n";
    // The refusals below rely on the defaults leaving at least one of the four options on;
    // otherwise the merge would return true early.
    CCreationOptions options;
    EXPECT_TRUE(MergeHBCData(dir / "job.ps", {}, options));
    EXPECT_TRUE(MergeHBCData(dir / "job.ps", dir / "missing.hbc", options));
    EXPECT_FALSE(MergeHBCData(dir / "job.ps", dir / "empty.hbc", options));
    EXPECT_FALSE(MergeHBCData(dir / "missing.ps", dir / "one.hbc", options));
    // Turns off the four options that MergeHBCData asks for, through pointers to their setters.
    for (auto set :
         {&CCreationOptions::SetRetainHyperlinks, &CCreationOptions::SetRetainBookmarks,
          &CCreationOptions::SetRetainComments, &CCreationOptions::SetParagraphBookmarks}) {
        ASSERT_EQ((options.*set)(0).code, 0);
    }
    // The job does not exist, yet the result is true: the options are checked before any file is
    // touched.
    EXPECT_TRUE(MergeHBCData(dir / "missing.ps", dir / "one.hbc", options));
    // None of the calls above may have changed the job.
    EXPECT_EQ(ReadFile(dir / "job.ps"), "%!PS\n");
}

// What Ghostscript made of the merged entries, one line each, from qpdf's JSON.
constexpr const char* kListEntries = R"(
import json, sys
d = json.load(open(sys.argv[1]))
objects = d["qpdf"][1]
def value(ref):
    return objects["obj:" + ref]["value"] if isinstance(ref, str) and ref.endswith(" R") else ref
root = value(objects["trailer"]["value"]["/Root"])
pages = value(value(root["/Pages"])["/Kids"])
def text(s):
    return s[2:] if s.startswith("u:") else s
for number, page in enumerate(pages, 1):
    for annot in value(value(page).get("/Annots", [])):
        a = value(annot)
        if a["/Subtype"] == "/Link":
            action = value(a.get("/A", {}))
            target = text(action.get("/URI", "")) or text(value(action.get("/F", "")) if isinstance(action.get("/F"), str) else "") or text(str(a.get("/Dest", "")))
            print("page %d link %s %s %s" % (number, action.get("/S", "-"), target, [round(v) for v in a["/Rect"]]))
        else:
            print("page %d comment %s|%s" % (number, text(a.get("/T", "")), text(a.get("/Contents", ""))))
outline = value(root.get("/Outlines", {}))
item = outline.get("/First")
while item:
    i = value(item)
    print("outline " + text(i["/Title"]))
    item = i.get("/Next")
)";

// Links, comments and an outline entry whose texts hold "@Bookmark@", parentheses, backslashes
// and non-Latin text come out of Ghostscript as they went in, on their pages.
TEST(HBCMergeTest, EntriesReachThePdfExactly) {
    if (!Testing::PeerAvailable("gs") || !Testing::PeerAvailable("qpdf")) {
        GTEST_SKIP() << "gs or qpdf missing";
    }
    const Testing::TempDir dir;
    std::filesystem::create_directory(dir / "tmp");
    std::ofstream(dir / "job.ps") << Testing::MakePostScriptJob(2);
    const std::u16string author = u"Ann (A.) \\ @Bookmark@";
    const std::u16string comment =
        u"\u041f\u0440\u0438\u0432\u0435\u0442, \u65e5\u672c (x) \\ @Page 2@";
    const std::u16string title = u"\u0413\u043b\u0430\u0432\u0430 1 (one) \\ @Bookmark@";
    // Shared by the link calls, which write a page marker when the page differs from it. Starting
    // at 0 makes the first link open page 1; the comment after it then falls into the same
    // section.
    std::int32_t current = 0;
    std::string hbc;
    hbc += FormatLinkAnnotation({600, 600, 1800, 900}, u"http://example.com/a(b)?q=\u00e9", current,
                                1, THBCLinkKind::Web);
    hbc += FormatCommentAnnotation(1200, 1200, author, comment);
    hbc += FormatLinkAnnotation({600, 3000, 1200, 3600}, u"C:\\docs\\a (1).pdf", current, 2,
                                THBCLinkKind::File);
    // Still page 2, so no new marker is written. The target has a space, which the destination
    // name turns into "_".
    hbc += FormatLinkAnnotation({600, 4000, 1200, 4600}, u"Bmk Bmk1", current, 2,
                                THBCLinkKind::Internal);
    // Page 7 is beyond the job's two pages, so this comment must not appear in the listing.
    hbc += FormatHBCPageMarker(7) + FormatCommentAnnotation(1, 1, u"no", u"such page");
    // This section has to come last, as ParseHBC takes everything after the marker as document
    // text; the newline is the one character it skips.
    hbc += std::string(kHBCBookmarkMarker) + "\n";
    hbc += FormatDestination(u"Bmk Bmk1", 2, 72, 720);
    hbc += FormatOutlineEntry(u"Bmk Bmk1", title);
    std::ofstream(dir / "links.hbc") << hbc;

    CCreationOptions options;
    ASSERT_TRUE(MergeHBCData(dir / "job.ps", dir / "links.hbc", options));
    CZAROdadazo creator(1, {u"Test", dir / "tmp", {}});
    ASSERT_EQ(creator.GSPerformCreation(dir / "job.ps", dir / "out.pdf", options).code, 0);
    EXPECT_EQ(Testing::RunProgram({"qpdf", "--check", (dir / "out.pdf").string()}).exitCode, 0);
    const std::string json = (dir / "out.json").string();
    ASSERT_EQ(Testing::RunProgram({"qpdf", "--json", (dir / "out.pdf").string(), json}).exitCode,
              0);
    const Testing::ProgramRun listed = Testing::RunProgram({"python3", "-c", kListEntries, json});
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    // Rectangles are in points on a page 792 high: 3000 and 3600 units from the top become 432 and
    // 360. The internal link has no action, so "-" stands in its place, and the accented letter of
    // the address arrives percent-encoded as UTF-8.
    EXPECT_EQ(
        listed.out,
        "page 1 link /URI http://example.com/a(b)?q=%C3%A9 [72, 684, 216, 720]\n"
        "page 1 comment Ann (A.) \\ @Bookmark@|\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82"
        ", \xe6\x97\xa5\xe6\x9c\xac (x) \\ @Page 2@\n"
        "page 2 link /Launch C:\\docs\\a (1).pdf [72, 360, 144, 432]\n"
        "page 2 link - Bmk_Bmk1 [72, 240, 144, 312]\n"
        "outline \xd0\x93\xd0\xbb\xd0\xb0\xd0\xb2\xd0\xb0 1 (one) \\ @Bookmark@\n");
}

} // namespace
} // namespace Vantrel::KRD
