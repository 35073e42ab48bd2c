// Links, bookmarks, headings and comments of Writer and Calc documents carried through the
// whole print road: documents written as flat OpenDocument text and saved by LibreOffice (one
// run, a private profile) as .odt, .docx and .xlsx are printed by qst-probe doc2pdf on a
// private cupsd through our LibreOffice child and virtual printer. qpdf reads the PDF's link
// annotations, outline and comments; pdftotext -bbox places the link words they must cover.
#include "common/CWinRegKey.h"
#include "tests/fixtures/LibreOffice.h"
#include "tests/fixtures/PrintProcesses.h"
#include "tests/fixtures/PrivateCupsd.h"
#include "tests/fixtures/RunProgram.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/fixtures/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>

namespace Vantrel::Probe {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string Words(const char* stem, int count) {
    std::string words;
    for (int i = 1; i <= count; ++i) {
        words += std::string(i > 1 ? " " : "") + stem + (i < 10 ? "0" : "") + std::to_string(i);
    }
    return words;
}

// A heading, a link over three lines, a comment, a link to a bookmark, a link across the page
// break and a second heading that holds the bookmark.
std::string WriterDocument() {
    std::string body = "<text:h text:outline-level=\"1\">Opening Chapter</text:h>\n"
                       "<text:p>Plain start words <text:a xlink:type=\"simple\" "
                       "xlink:href=\"https://example.org/three\">" +
                       Words("quillword", 16) +
                       "</text:a> and then the sentence ends here.</text:p>\n"
                       "<text:p><office:annotation><dc:creator>Reviewer</dc:creator>"
                       "<text:p>Check this (now)</text:p></office:annotation>Commented line "
                       "with a <text:a xlink:type=\"simple\" xlink:href=\"#Target\">jumpword"
                       "</text:a> inside.</text:p>\n";
    for (int i = 0; i < 40; ++i) {
        body += "<text:p>Filler line " + std::to_string(i) + "</text:p>\n";
    }
    body += "<text:p>Foot words <text:a xlink:type=\"simple\" "
            "xlink:href=\"mailto:someone@example.org\">" +
            Words("stoneword", 90) + "</text:a> end.</text:p>\n";
    body += "<text:h text:outline-level=\"1\">Closing Chapter</text:h>\n"
            "<text:p><text:bookmark text:name=\"Target\"/>The target paragraph.</text:p>\n";
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:xlink="http://www.w3.org/1999/xlink" xmlns:dc="http://purl.org/dc/elements/1.1/"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
<office:body><office:text>
)" + body + "</office:text></office:body></office:document>\n";
}

// Columns A to C of 5.6 cm and a link in C4 whose text runs on over the empty D4, which prints
// on the next page; a link in A2, a link in A3 to D6 on the second page and a comment on A6.
std::string CalcDocument() {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:xlink="http://www.w3.org/1999/xlink" xmlns:dc="http://purl.org/dc/elements/1.1/"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:automatic-styles>
<style:style style:name="co1" style:family="table-column">
<style:table-column-properties style:column-width="5.6cm"/></style:style>
</office:automatic-styles>
<office:body><office:spreadsheet><table:table table:name="Data">
<table:table-column table:style-name="co1" table:number-columns-repeated="4"/>
<table:table-row><table:table-cell office:value-type="string"><text:p>Header</text:p></table:table-cell></table:table-row>
<table:table-row><table:table-cell office:value-type="string"><text:p><text:a xlink:type="simple" xlink:href="https://example.org/cell">cellword01 cellword02</text:a></text:p></table:table-cell></table:table-row>
<table:table-row><table:table-cell office:value-type="string"><text:p><text:a xlink:type="simple" xlink:href="#Data.D6">jumpcell</text:a></text:p></table:table-cell></table:table-row>
<table:table-row><table:table-cell/><table:table-cell/><table:table-cell office:value-type="string"><text:p><text:a xlink:type="simple" xlink:href="https://example.org/wide">widew01 widew02 widew03 widew04 widew05 widew06 widew07 widew08 widew09 widew10</text:a></text:p></table:table-cell><table:table-cell/></table:table-row>
<table:table-row><table:table-cell/></table:table-row>
<table:table-row><table:table-cell office:value-type="string"><office:annotation><dc:creator>Reviewer</dc:creator><text:p>cell note</text:p></office:annotation><text:p>Noted</text:p></table:table-cell><table:table-cell/><table:table-cell/><table:table-cell office:value-type="string"><text:p>Right</text:p></table:table-cell></table:table-row>
</table:table></office:spreadsheet></office:body></office:document>
)";
}

// Reads qpdf's JSON and pdftotext's boxes; prints one line per link rectangle and whether it
// covers its words, the outline and the comments.
constexpr const char* kCheck = R"PY(
import json, re, sys
pdf, qpdf_json, bbox = sys.argv[1], sys.argv[2], sys.argv[3]
doc = json.load(open(qpdf_json))
objects = doc["qpdf"][1]
def value(ref):
    entry = objects.get("obj:" + ref, {})
    return entry.get("value", entry)
def text(v):
    return v[2:] if isinstance(v, str) and v[:2] in ("u:", "b:") else v
words = []  # page, word, x0, y0, x1, y1 in PDF points from the bottom
page = 0
height = 0
for line in open(bbox, encoding="utf-8"):
    m = re.search(r'<page width="([\d.]+)" height="([\d.]+)"', line)
    if m:
        page += 1
        height = float(m.group(2))
    m = re.search(r'xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)<', line)
    if m:
        x0, y0, x1, y1 = (float(m.group(i)) for i in range(1, 5))
        words.append((page, m.group(5), x0, height - y1, x1, height - y0))
for number, p in enumerate(doc["pages"], 1):
    annots = value(p["object"]).get("/Annots", [])
    if isinstance(annots, str):
        annots = value(annots)
    for a in annots:
        a = value(a) if isinstance(a, str) else a
        rect = a.get("/Rect")
        if isinstance(rect, str):
            rect = value(rect)
        if a.get("/Subtype") == "/Text":
            print("comment", number, text(a.get("/T")), text(a.get("/Contents")))
            continue
        if a.get("/Subtype") != "/Link":
            continue
        action = a.get("/A", {})
        action = value(action) if isinstance(action, str) else action
        target = text(action.get("/URI", "")) or ("dest " + str(a.get("/Dest")))
        inside = [w for w in words if w[0] == number and
                  rect[0] - 2 <= (w[2] + w[4]) / 2 <= rect[2] + 2 and
                  rect[1] - 2 <= (w[3] + w[5]) / 2 <= rect[3] + 2]
        if not inside:
            print("link", number, target, "covers nothing", rect)
            continue
        left = min(w[2] for w in inside); right = max(w[4] for w in inside)
        bottom = min(w[3] for w in inside); top = max(w[5] for w in inside)
        fits = (abs(left - rect[0]) <= 2 and abs(right - rect[2]) <= 2 and
                abs(bottom - rect[1]) <= 2 and abs(top - rect[3]) <= 2)
        print("link", number, target, "fits" if fits else "off",
              " ".join(w[1] for w in inside), [round(v, 1) for v in rect],
              [round(v, 1) for v in (left, bottom, right, top)])
page_numbers = {p["object"]: n for n, p in enumerate(doc["pages"], 1)}
root = value(objects["trailer"]["value"]["/Root"]) if "trailer" in objects else {}
def named(name):
    """The page of a named destination: the catalogue's /Dests or its /Names /Dests tree."""
    dests = root.get("/Dests")
    dests = value(dests) if isinstance(dests, str) else (dests or {})
    target = dests.get("/" + name.lstrip("/").split(":", 1)[-1])
    def tree(node):
        node = value(node) if isinstance(node, str) else node
        names = node.get("/Names", [])
        for i in range(0, len(names) - 1, 2):
            if text(names[i]).lstrip("/") == name.lstrip("/").split(":", 1)[-1]:
                return names[i + 1]
        for kid in node.get("/Kids", []):
            found = tree(kid)
            if found:
                return found
        return None
    if target is None and "/Names" in root:
        names = root["/Names"]
        names = value(names) if isinstance(names, str) else names
        if "/Dests" in names:
            target = tree(names["/Dests"])
    target = value(target) if isinstance(target, str) else target
    if isinstance(target, dict):
        target = target.get("/D")
    return page_numbers.get(target[0]) if isinstance(target, list) and target else None
def outline(items):
    for item in items:
        page = item.get("destpageposfrom1")
        dest = item.get("dest")
        if page is None and isinstance(dest, str):
            page = named(dest)
        if page is None and isinstance(dest, dict) and isinstance(dest.get("/D"), list):
            page = page_numbers.get(dest["/D"][0])
        print("outline", item.get("title"), page)
        outline(item.get("kids", []))
outline(doc.get("outlines", []))
# Link words the link rectangles leave out.
for w in words:
    if re.match(r"(quillword|stoneword|cellword|widew)\d+", w[1]):
        print("word", w[0], w[1], w[2], w[3], w[4], w[5])
)PY";

struct S_Link {
    int page;
    std::string target;
    bool fits;
    std::string words;
};

struct S_Check {
    std::vector<S_Link> links;
    std::vector<std::string> outline; // "title page"
    std::vector<std::string> comments;
    std::vector<std::pair<int, std::string>> linkWords;
    std::string raw;
};

S_Check CheckPdf(const fs::path& pdf, const fs::path& folder) {
    S_Check check;
    const fs::path json = folder / (pdf.filename().string() + ".json");
    const fs::path boxes = folder / (pdf.filename().string() + ".html");
    std::ofstream(json) << Testing::RunProgram({"qpdf", "--json", pdf.string()}).out;
    (void)Testing::RunProgram({"pdftotext", "-bbox", pdf.string(), boxes.string()});
    const Testing::ProgramRun run = Testing::RunProgram(
        {"/usr/bin/python3", "-c", kCheck, pdf.string(), json.string(), boxes.string()});
    check.raw = run.out + run.err;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream in(line);
        std::string kind;
        in >> kind;
        if (kind == "link") {
            S_Link link;
            std::string verdict;
            in >> link.page >> link.target >> verdict;
            if (link.target == "dest") {
                link.target += " " + verdict; // the destination's name
                in >> verdict;
            }
            link.fits = verdict == "fits";
            std::getline(in, link.words);
            check.links.push_back(link);
        } else if (kind == "outline" || kind == "comment") {
            std::string rest;
            std::getline(in, rest);
            (kind == "outline" ? check.outline : check.comments).push_back(rest.substr(1));
        } else if (kind == "word") {
            int page = 0;
            std::string word;
            in >> page >> word;
            check.linkWords.emplace_back(page, word);
        }
    }
    return check;
}

std::vector<S_Link> LinksTo(const S_Check& check, const std::string& target) {
    std::vector<S_Link> found;
    for (const S_Link& link : check.links) {
        if (link.target == target) {
            found.push_back(link);
        }
    }
    return found;
}

// Every word with the stem lies under one of the links' rectangles.
void ExpectWordsCovered(const S_Check& check, const std::vector<S_Link>& links, const char* stem) {
    for (const auto& [page, word] : check.linkWords) {
        if (word.rfind(stem, 0) != 0) {
            continue;
        }
        bool covered = false;
        for (const S_Link& link : links) {
            covered = covered || (link.page == page && link.words.find(word) != std::string::npos);
        }
        EXPECT_TRUE(covered) << word << " on page " << page << "\n" << check.raw;
    }
}

TEST(VerbDoc2PdfLinksTest, WriterAndCalcLinksBookmarksAndCommentsReachThePdf) {
    if (!Testing::PrivateCupsd::Possible() || !Testing::LibreOfficeAvailable() ||
        !fs::exists("/usr/lib/python3/dist-packages/uno.py")) {
        GTEST_SKIP() << "needs root, cupsd, LibreOffice and python3-uno";
    }
    const Testing::TempDir dir;
    const fs::path state = dir.Path();
    const Testing::ScopedEnv registry("QST_REGISTRY_DIR", (state / "reg").string());
    const Testing::ScopedEnv runtime("QST_RUNTIME_DIR", (state / "run").string());
    const Testing::ScopedEnv home("HOME", state.string());
    const Testing::ScopedEnv show("QST_OFFICE_SHOW", "0");
    fs::create_directory(state / "xdg");
    fs::permissions(state / "xdg", fs::perms::owner_all);
    const Testing::ScopedEnv temporary("XDG_RUNTIME_DIR", (state / "xdg").string());
    Testing::PrivateCupsd cupsd({"QST_REGISTRY_DIR=" + (state / "reg").string(),
                                 "QST_RUNTIME_DIR=" + (state / "run").string()});
    ASSERT_TRUE(cupsd.Started()) << cupsd.StartLog();
    ASSERT_EQ(Testing::RunProgram({Testing::BuiltProgram("qsKRD2PrnInst").string(), "-i", "-s",
                                   "--backend-dir", cupsd.BackendFolder().string(),
                                   "--session-root", (state / "session").string()})
                  .exitCode,
              0);
    {
        // Headings become outline entries only when the user asks for them.
        Common::CWinRegKey options;
        ASSERT_TRUE(options.Create(Platform::HKEY_CURRENT_USER,
                                   u"Software\\Vantrel\\Quillstone\\3.0\\Options",
                                   Platform::REG_OPTION_NON_VOLATILE, Platform::KEY_WRITE));
        ASSERT_TRUE(options.WriteDWORD(u"ParagraphBookmarks", 1));
    }
    const fs::path source = state / "source";
    const fs::path docs = state / "docs";
    fs::create_directories(source);
    fs::create_directories(docs);
    std::ofstream(source / "report.fodt") << WriterDocument();
    std::ofstream(source / "book.fods") << CalcDocument();
    // One LibreOffice run per output format.
    for (const auto& [files, format] :
         {std::pair{std::vector<fs::path>{source / "report.fodt"}, std::string("docx")},
          {std::vector<fs::path>{source / "report.fodt"}, std::string("odt")},
          {std::vector<fs::path>{source / "book.fods"}, std::string("xlsx")}}) {
        const Testing::LibreOfficeRun saved =
            Testing::ConvertWithLibreOffice(files, format, docs, 120s);
        ASSERT_TRUE(saved.finished && saved.exitCode == 0) << saved.log;
    }

    for (const char* name : {"report.docx", "report.odt"}) {
        SCOPED_TRACE(name);
        const fs::path pdf = state / (std::string(name) + ".pdf");
        const Testing::ProgramRun run =
            Testing::RunProbe({"doc2pdf", (docs / name).string(), pdf.string()});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const S_Check check = CheckPdf(pdf, state);
        for (const S_Link& link : check.links) {
            EXPECT_TRUE(link.fits) << link.target << " on page " << link.page << "\n" << check.raw;
        }
        // Three lines, three rectangles, all on page 1.
        const auto three = LinksTo(check, "https://example.org/three");
        ASSERT_EQ(three.size(), 3u) << check.raw;
        for (const S_Link& link : three) {
            EXPECT_EQ(link.page, 1);
        }
        ExpectWordsCovered(check, three, "quillword");
        // Across the page break: rectangles on both pages.
        const auto across = LinksTo(check, "mailto:someone@example.org");
        bool first = false, second = false;
        for (const S_Link& link : across) {
            first = first || link.page == 1;
            second = second || link.page == 2;
        }
        EXPECT_TRUE(first && second) << check.raw;
        ExpectWordsCovered(check, across, "stoneword");
        // The link to the bookmark and the outline: headings and the bookmark, with pages.
        bool internal = false;
        for (const S_Link& link : check.links) {
            internal = internal || (link.target.rfind("dest ", 0) == 0 &&
                                    link.words.find("jumpword") != std::string::npos);
        }
        EXPECT_TRUE(internal) << check.raw;
        const std::vector<std::string> outline{"Target 2", "Opening Chapter 1",
                                               "Closing Chapter 2"};
        EXPECT_EQ(check.outline, outline) << check.raw;
        ASSERT_EQ(check.comments.size(), 1u) << check.raw;
        EXPECT_EQ(check.comments[0], "1 Reviewer Check this (now)");
    }

    {
        const fs::path pdf = state / "book.xlsx.pdf";
        const Testing::ProgramRun run =
            Testing::RunProbe({"doc2pdf", (docs / "book.xlsx").string(), pdf.string()});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const S_Check check = CheckPdf(pdf, state);
        const auto cell = LinksTo(check, "https://example.org/cell");
        ASSERT_EQ(cell.size(), 1u) << check.raw;
        EXPECT_TRUE(cell[0].fits) << check.raw;
        ExpectWordsCovered(check, cell, "cellword");
        // The text over the vertical page break: one rectangle on each page.
        const auto wide = LinksTo(check, "https://example.org/wide");
        ASSERT_EQ(wide.size(), 2u) << check.raw;
        EXPECT_EQ(wide[0].page + wide[1].page, 3) << check.raw;
        ExpectWordsCovered(check, wide, "widew");
        // The link to a cell of the sheet goes to a destination.
        bool internal = false;
        for (const S_Link& link : check.links) {
            internal = internal || (link.page == 1 && link.target.rfind("dest ", 0) == 0 &&
                                    link.words.find("jumpcell") != std::string::npos);
        }
        EXPECT_TRUE(internal) << check.raw;
        ASSERT_EQ(check.comments.size(), 1u) << check.raw;
        // The workbook keeps the comment's text; its author may not survive the .xlsx.
        EXPECT_NE(check.comments[0].find("cell note"), std::string::npos) << check.raw;
        EXPECT_EQ(check.comments[0].substr(0, 2), "1 ") << check.raw;
    }
    EXPECT_TRUE(Testing::LeftPrintProcesses(state).empty())
        << Testing::LeftPrintProcesses(state).front();
}

} // namespace
} // namespace Vantrel::Probe
