// Links, bookmarks, headings and comments of Writer and Calc documents carried through the
// whole print road, one saved format a test so that a parallel run spreads them: a document
// written as flat OpenDocument is saved by LibreOffice (one run, a private profile) as .docx,
// .odt, .doc, .rtf, .xlsx, .ods or .xls and printed by qst-probe doc2pdf on a private cupsd
// through our LibreOffice child and virtual printer. qpdf reads the PDF's link annotations,
// outline and comments; pdftotext -bbox places the link words they must cover, pdftoppm the
// linked picture. The printed document must come out of the print unchanged.
#include "common/CWinRegKey.h"
#include "tests/fixtures/LibreOffice.h"
#include "tests/fixtures/PrintProcesses.h"
#include "tests/fixtures/PrivateCupsd.h"
#include "tests/fixtures/RunProgram.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/fixtures/TempDir.h"

#include <array>
#include <fstream>
#include <gtest/gtest.h>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string_view>

namespace Vantrel::Probe {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The parts one after the other (appended: chains of + on temporaries trip -Wrestrict at -O3).
std::string Join(std::initializer_list<std::string_view> parts) {
    std::string joined;
    for (const std::string_view part : parts) {
        joined.append(part);
    }
    return joined;
}

std::string Words(const char* stem, int count) {
    std::string words;
    for (int i = 1; i <= count; ++i) {
        words.append(i > 1 ? " " : "").append(stem).append(i < 10 ? "0" : "");
        words.append(std::to_string(i));
    }
    return words;
}

std::string Link(const std::string& target, const std::string& text) {
    return Join({"<text:a xlink:type=\"simple\" xlink:href=\"", target, "\">", text, "</text:a>"});
}

// A red picture of 4 by 2 pixels.
constexpr const char* kRedPng =
    "iVBORw0KGgoAAAANSUhEUgAAAAQAAAACCAIAAADwyuo0AAAAEElEQVR42mP4z8AARwzI"
    "HABvqgf5aN2vpwAAAABJRU5ErkJggg==";

// A header with a link, a heading, a link over three lines, a comment, a link to a bookmark, a
// linked picture in a line, a link in a table, a link in a footnote, a link to no bookmark and
// an ftp link (both dropped), a link across the page break and a second heading that holds
// the bookmark.
std::string WriterDocument() {
    std::string body = Join(
        {"<text:h text:outline-level=\"1\">Opening Chapter</text:h>\n<text:p>Plain start words ",
         Link("https://example.org/three", Words("quillword", 16)),
         " and then the sentence ends here.</text:p>\n"
         "<text:p><office:annotation><dc:creator>Reviewer</dc:creator>"
         "<text:p>Check this (now)</text:p></office:annotation>Commented line with a ",
         Link("#Target", "jumpword"),
         " inside.</text:p>\n"
         "<text:p>Picture <draw:a xlink:type=\"simple\" xlink:href=\"https://example.org/picture\">"
         "<draw:frame draw:name=\"Red\" text:anchor-type=\"as-char\" svg:width=\"4cm\" "
         "svg:height=\"2cm\"><draw:image><office:binary-data>",
         kRedPng,
         "</office:binary-data></draw:image></draw:frame></draw:a> after.</text:p>\n"
         "<table:table table:name=\"Grid\"><table:table-column/><table:table-row>"
         "<table:table-cell><text:p>Cell ",
         Link("https://example.org/table", "tableword01 tableword02"),
         "</text:p></table:table-cell></table:table-row></table:table>\n"
         "<text:p>Noted<text:note text:note-class=\"footnote\"><text:note-citation>1"
         "</text:note-citation><text:note-body><text:p>See ",
         Link("https://example.org/note", "noteword"),
         "</text:p></text:note-body></text:note> line.</text:p>\n<text:p>Lost ",
         Link("#Nowhere", "lostword"), " and ", Link("ftp://example.org/file", "ftpword"),
         " here.</text:p>\n"});
    for (int i = 0; i < 30; ++i) {
        body.append(Join({"<text:p>Filler line ", std::to_string(i), "</text:p>\n"}));
    }
    body.append(
        Join({"<text:p>Foot words ", Link("mailto:someone@example.org", Words("stoneword", 90)),
              " end.</text:p>\n<text:h text:outline-level=\"1\">Closing Chapter</text:h>\n"
              "<text:p><text:bookmark text:name=\"Target\"/>The target paragraph."
              "</text:p>\n"}));
    return Join({R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:xlink="http://www.w3.org/1999/xlink" xmlns:dc="http://purl.org/dc/elements/1.1/"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
<office:master-styles><style:master-page style:name="Standard"><style:header><text:p>Head )",
                 Link("https://example.org/head", "headword"),
                 "</text:p></style:header></style:master-page></office:master-styles>\n"
                 "<office:body><office:text>\n",
                 body, "</office:text></office:body></office:document>\n"});
}

std::string Cell(const std::string& text) {
    return Join({"<table:table-cell office:value-type=\"string\"><text:p>", text,
                 "</text:p></table:table-cell>"});
}

std::string Row(const std::string& cells) {
    return Join({"<table:table-row>", cells, "</table:table-row>\n"});
}

// Sheet Data: columns A to D of 5.6 cm and a link in C4 whose text runs on over the empty D4,
// which prints on the next page; a link in A2, a link in A3 to D6 on the second page, a
// comment on A6 and in A7 a link to the sheet More, whose A2 links back to Data's A6.
std::string CalcDocument() {
    constexpr std::string_view kEmpty = "<table:table-cell/>";
    return Join({R"(<?xml version="1.0" encoding="UTF-8"?>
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
)",
                 Row(Cell("Header")),
                 Row(Cell(Link("https://example.org/cell", "cellword01 cellword02"))),
                 Row(Cell(Link("#Data.D6", "jumpcell"))),
                 Row(Join({kEmpty, kEmpty,
                           Cell(Link("https://example.org/wide", Words("widew", 10))), kEmpty})),
                 Row(std::string(kEmpty)),
                 Row(Join({"<table:table-cell office:value-type=\"string\"><office:annotation>"
                           "<dc:creator>Reviewer</dc:creator><text:p>cell note</text:p>"
                           "</office:annotation><text:p>Noted</text:p></table:table-cell>",
                           kEmpty, kEmpty, Cell("Right")})),
                 Row(Cell(Link("#More.A1", "awaycell"))),
                 "</table:table><table:table table:name=\"More\"><table:table-column/>\n",
                 Row(Cell("Other")), Row(Cell(Link("#Data.A6", "backcell"))),
                 "</table:table></office:spreadsheet></office:body></office:document>\n"});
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
            print("link", number, target, "bare", " ".join(str(round(v, 1)) for v in rect))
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
# The red picture of page 1, drawn at 72 dpi: one pixel a point.
import subprocess
ppm = subprocess.run(["pdftoppm", "-r", "72", "-f", "1", "-l", "1", pdf],
                     capture_output=True).stdout
if ppm[:2] == b"P6":
    head = ppm.split(maxsplit=4)
    width, height = int(head[1]), int(head[2])
    pixels = head[4]
    red = [(i % width, i // width) for i in range(width * height)
           if pixels[3 * i] > 200 and pixels[3 * i + 1] < 60 and pixels[3 * i + 2] < 60]
    if red:
        print("red", min(x for x, y in red), height - max(y for x, y in red) - 1,
              max(x for x, y in red) + 1, height - min(y for x, y in red))
# Link words the link rectangles leave out.
for w in words:
    if re.match(r"(quillword|stoneword|cellword|widew|tableword|headword|noteword)\d+", w[1]):
        print("word", w[0], w[1], w[2], w[3], w[4], w[5])
)PY";

struct S_Link {
    int page;
    std::string target;
    bool fits;
    bool bare; // covers no word: `words` holds its rectangle
    std::string words;
};

struct S_Check {
    std::vector<S_Link> links;
    std::vector<std::string> outline; // "title page"
    std::vector<std::string> comments;
    std::vector<std::pair<int, std::string>> linkWords;
    std::optional<std::array<double, 4>> red; // the picture's box
    std::string raw;
};

S_Check CheckPdf(const fs::path& pdf, const fs::path& folder) {
    S_Check check;
    fs::path json = folder / pdf.filename();
    json += ".json";
    fs::path boxes = folder / pdf.filename();
    boxes += ".html";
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
                link.target.append(" ").append(verdict); // the destination's name
                in >> verdict;
            }
            link.fits = verdict == "fits";
            link.bare = verdict == "bare";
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
        } else if (kind == "red") {
            std::array<double, 4> box{};
            in >> box[0] >> box[1] >> box[2] >> box[3];
            check.red = box;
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

// Whether a link to a destination covers the word.
bool HasInternalLink(const S_Check& check, int page, const std::string& word) {
    for (const S_Link& link : check.links) {
        if (link.page == page && link.target.rfind("dest ", 0) == 0 &&
            link.words.find(word) != std::string::npos) {
            return true;
        }
    }
    return false;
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

std::string FileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct S_Printed {
    S_Check check;
    std::string log; // qst-probe's standard error: the library's warnings
};

// The print road of one test: a private cupsd with the virtual printer, the user's options in
// a registry of its own, the library's temporary folder inside the test's folder.
class PrintRoadTest : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        if (!Testing::PrivateCupsd::Possible() || !Testing::LibreOfficeAvailable() ||
            !fs::exists("/usr/lib/python3/dist-packages/uno.py")) {
            GTEST_SKIP() << "needs root, cupsd, LibreOffice and python3-uno";
        }
        const fs::path state = dir.Path();
        for (const auto& [name, value] : {std::pair{"QST_REGISTRY_DIR", (state / "reg").string()},
                                          {"QST_RUNTIME_DIR", (state / "run").string()},
                                          {"HOME", state.string()},
                                          {"QST_OFFICE_SHOW", std::string("0")},
                                          {"XDG_RUNTIME_DIR", (state / "xdg").string()}}) {
            environment.push_back(std::make_unique<Testing::ScopedEnv>(name, value));
        }
        fs::create_directory(state / "xdg");
        fs::permissions(state / "xdg", fs::perms::owner_all);
        cupsd = std::make_unique<Testing::PrivateCupsd>(Testing::PrintRoadEnv(state));
        ASSERT_TRUE(cupsd->Started()) << cupsd->StartLog();
        ASSERT_EQ(Testing::InstallVirtualPrinter(*cupsd, state / "session"), 0);
    }

    void TearDown() override {
        if (cupsd) {
            const auto left = Testing::LeftPrintProcesses(dir.Path());
            EXPECT_TRUE(left.empty()) << left.front();
        }
    }

    static void SetOption(const char16_t* name, std::uint32_t value) {
        Common::CWinRegKey options;
        ASSERT_TRUE(options.Create(Platform::HKEY_CURRENT_USER,
                                   u"Software\\Vantrel\\Quillstone\\3.0\\Options",
                                   Platform::REG_OPTION_NON_VOLATILE, Platform::KEY_WRITE));
        ASSERT_TRUE(options.WriteDWORD(name, value));
    }

    // The flat document `flatName` saved by LibreOffice in the test's format, printed, checked; the
    // saved document must be left as it was, with no lock file beside it.
    std::optional<S_Printed> Print(const fs::path& flatName, const std::string& text) {
        const std::string format = GetParam();
        const fs::path source = dir.Path() / "source";
        const fs::path docs = dir.Path() / "docs";
        fs::create_directories(source);
        fs::create_directories(docs);
        const fs::path flat = source / flatName;
        const std::string stem = flatName.stem().string();
        std::ofstream(flat) << text;
        const std::string filter = format == "doc"   ? "doc:MS Word 97"
                                   : format == "xls" ? "xls:MS Excel 97"
                                                     : format;
        const Testing::LibreOfficeRun saved =
            Testing::ConvertWithLibreOffice({flat}, filter, docs, 120s);
        EXPECT_TRUE(saved.finished && saved.exitCode == 0) << saved.log;
        const fs::path document = docs / Join({stem, ".", format});
        if (!fs::exists(document)) {
            ADD_FAILURE() << "LibreOffice did not save " << document;
            return std::nullopt;
        }
        const std::string before = FileBytes(document);
        const auto written = fs::last_write_time(document);
        const fs::path pdf = dir.Path() / Join({stem, ".", format, ".pdf"});
        const Testing::ProgramRun run =
            Testing::RunProbe({"doc2pdf", document.string(), pdf.string()});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(FileBytes(document), before);
        EXPECT_EQ(fs::last_write_time(document), written);
        for (const auto& entry : fs::directory_iterator(docs)) {
            EXPECT_EQ(entry.path(), document) << "left beside the document";
        }
        if (run.exitCode != 0) {
            return std::nullopt;
        }
        return S_Printed{CheckPdf(pdf, dir.Path()), run.err};
    }

    Testing::TempDir dir;

  private:
    std::vector<std::unique_ptr<Testing::ScopedEnv>> environment;
    std::unique_ptr<Testing::PrivateCupsd> cupsd;
};

using WriterLinksTest = PrintRoadTest;
using CalcLinksTest = PrintRoadTest;

TEST_P(WriterLinksTest, LinksBookmarksHeadingsAndCommentsReachThePdf) {
    // Headings become outline entries only when the user asks for them.
    SetOption(u"ParagraphBookmarks", 1);
    const auto printed = Print("report.fodt", WriterDocument());
    ASSERT_TRUE(printed);
    const S_Check& check = printed->check;
    for (const S_Link& link : check.links) {
        if (link.target != "https://example.org/picture") {
            EXPECT_TRUE(link.fits) << link.target << " on page " << link.page << "\n" << check.raw;
        }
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
    // In a table's cell.
    const auto table = LinksTo(check, "https://example.org/table");
    ASSERT_EQ(table.size(), 1u) << check.raw;
    ExpectWordsCovered(check, table, "tableword");
    // In the footnote; in the header, on every page.
    const auto note = LinksTo(check, "https://example.org/note");
    ASSERT_EQ(note.size(), 1u) << check.raw;
    ExpectWordsCovered(check, note, "noteword");
    const auto head = LinksTo(check, "https://example.org/head");
    ASSERT_EQ(head.size(), 2u) << check.raw;
    ExpectWordsCovered(check, head, "headword");
    // The picture's link: one rectangle over the red picture (LibreOffice's RTF export leaves
    // a picture's link out of the file).
    const auto picture = LinksTo(check, "https://example.org/picture");
    ASSERT_EQ(picture.size(), std::string(GetParam()) == "rtf" ? 0u : 1u) << check.raw;
    ASSERT_TRUE(check.red) << check.raw;
    for (const S_Link& link : picture) {
        std::istringstream rect(link.words);
        std::array<double, 4> box{};
        rect >> box[0] >> box[1] >> box[2] >> box[3];
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_NEAR(box[i], (*check.red)[i], 2.0) << i << "\n" << check.raw;
        }
    }
    // The link to the bookmark goes to its destination; the link to no bookmark and the ftp
    // link are dropped, each with a warning.
    EXPECT_TRUE(HasInternalLink(check, 1, "jumpword")) << check.raw;
    for (const S_Link& link : check.links) {
        EXPECT_EQ(link.words.find("lostword"), std::string::npos) << check.raw;
        EXPECT_EQ(link.words.find("ftpword"), std::string::npos) << check.raw;
    }
    EXPECT_NE(printed->log.find("\"#Nowhere\" has no destination in the document: dropped"),
              std::string::npos)
        << printed->log;
    EXPECT_NE(printed->log.find("\"ftp://example.org/file\" is not a web, mail or file address: "
                                "dropped"),
              std::string::npos)
        << printed->log;
    // The outline: the bookmark and the headings, with their pages.
    const std::vector<std::string> outline{"Target 2", "Opening Chapter 1", "Closing Chapter 2"};
    EXPECT_EQ(check.outline, outline) << check.raw;
    ASSERT_EQ(check.comments.size(), 1u) << check.raw;
    EXPECT_EQ(check.comments[0], "1 Reviewer Check this (now)");
}

INSTANTIATE_TEST_SUITE_P(Doc2PdfLinks,
                         WriterLinksTest,
                         ::testing::Values("docx", "odt", "doc", "rtf"),
                         [](const auto& info) { return std::string(info.param); });

TEST_P(CalcLinksTest, CellLinksAndCommentsReachThePdf) {
    // The OpenDocument workbook prints whole, the others their active sheet.
    const bool whole = std::string(GetParam()) == "ods";
    SetOption(u"ExcelWholeWorkbook", whole ? 1 : 0);
    const auto printed = Print("book.fods", CalcDocument());
    ASSERT_TRUE(printed);
    const S_Check& check = printed->check;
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
    EXPECT_TRUE(HasInternalLink(check, 1, "jumpcell")) << check.raw;
    // Links between the sheets: carried when the whole workbook prints (More is page 3),
    // dropped with a warning when only the sheet Data does.
    EXPECT_EQ(HasInternalLink(check, 1, "awaycell"), whole) << check.raw;
    EXPECT_EQ(HasInternalLink(check, 3, "backcell"), whole) << check.raw;
    if (!whole) {
        EXPECT_NE(printed->log.find("has no destination in the document: dropped"),
                  std::string::npos)
            << printed->log;
    }
    ASSERT_EQ(check.comments.size(), 1u) << check.raw;
    // The workbook keeps the comment's text; its author may not survive the .xlsx.
    EXPECT_NE(check.comments[0].find("cell note"), std::string::npos) << check.raw;
    EXPECT_EQ(check.comments[0].substr(0, 2), "1 ") << check.raw;
}

INSTANTIATE_TEST_SUITE_P(Doc2PdfLinks,
                         CalcLinksTest,
                         ::testing::Values("xlsx", "ods", "xls"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
} // namespace Vantrel::Probe
