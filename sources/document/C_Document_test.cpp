#include "sources/document/C_Document.h"

#include "convert/model/IConversionSource.h"
#include "convert/model/S_FixedPosSize_PageContent.h"
#include "convert/model/S_FixedPosSize_TextItem.h"
#include "sources/xps/testing/XpsFixture.h"
#include "tests/fixtures/PdfBuilder.h"
#include "tests/fixtures/RunProgram.h"
#include "tests/fixtures/ScanImages.h"
#include "tests/fixtures/TempDir.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace Vantrel::QST {

namespace {

using Testing::PdfBuilder;

// One page per content stream, each with its own page entries (box, rotation, annotations),
// Helvetica as /F1; `more` adds objects after the pages (the catalog's entries may name them).
PdfBuilder PagesPdf(const std::vector<std::pair<std::string, std::string>>& pages,
                    const std::string& catalogEntries = "",
                    const std::vector<std::string>& more = {}) {
    PdfBuilder pdf;
    pdf.AddObject("<< /Type /Catalog /Pages 2 0 R " + catalogEntries + " >>");
    std::string kids;
    const int fontObject = 3 + 2 * static_cast<int>(pages.size());
    for (std::size_t i = 0; i < pages.size(); ++i) {
        kids += std::to_string(3 + 2 * i) + " 0 R ";
    }
    pdf.AddObject("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) +
                  " >>");
    for (std::size_t i = 0; i < pages.size(); ++i) {
        pdf.AddObject("<< /Type /Page /Parent 2 0 R " + pages[i].second + " /Contents " +
                      std::to_string(4 + 2 * i) + " 0 R /Resources << /Font << /F1 " +
                      std::to_string(fontObject) + " 0 R >> >> >>");
        pdf.AddStream("", pages[i].first);
    }
    pdf.AddObject("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    for (const std::string& body : more) {
        pdf.AddObject(body);
    }
    pdf.SetTrailer("/Root 1 0 R");
    return pdf;
}

std::vector<std::string> TextsOf(const std::vector<S_DocumentWord>& words) {
    std::vector<std::string> texts;
    for (const S_DocumentWord& word : words) {
        texts.push_back(word.text);
    }
    return texts;
}

// The words as the peer's are compared: lower case (see WordsOf).
std::vector<std::string> LowerTextsOf(const std::vector<S_DocumentWord>& words) {
    std::string text;
    for (const S_DocumentWord& word : words) {
        text += word.text + " ";
    }
    return Testing::WordsOf(text);
}

// pdftotext's words of page 1; nullopt without pdftotext.
std::optional<std::vector<std::string>> PeerWords(const std::filesystem::path& file) {
    const auto text = Testing::RunPeer({"pdftotext", "-f", "1", "-l", "1", file.string(), "-"});
    if (!text) {
        return std::nullopt;
    }
    return Testing::WordsOf(std::string(text->begin(), text->end()));
}

S_PagePoint Centre(const S_PageRect& r) {
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

class CDocumentTest : public testing::Test {
  protected:
    std::filesystem::path Write(const PdfBuilder& pdf, const std::string& name) {
        const std::filesystem::path file = dir / name;
        pdf.WriteTo(file);
        return file;
    }
    Testing::TempDir dir;
};

// A TIFF of three G4 frames as a fax program writes it, a BMP, an XPS package and a PDF all
// open by content, count their pages and draw through the one object.
TEST_F(CDocumentTest, EveryKindOpensCountsAndDraws) {
    const auto pdf = Write(PagesPdf({{"0 0 1 rg 10 10 50 50 re f", "/MediaBox [0 0 200 100]"},
                                     {"", "/MediaBox [0 0 200 100] /Rotate 90"},
                                     {"", "/MediaBox [0 0 300 300]"}}),
                           "three.pdf");
    // A fax at 300 dpi, as the images' pages are measured.
    ASSERT_TRUE(Testing::RunGhostscript(pdf, "tiffg4", 300, dir / "fax.tif"));
    const auto bmp =
        Testing::RunProgram({"convert", "-size", "75x25", "pattern:checkerboard", "-type",
                             "TrueColor", "BMP3:" + (dir / "a.bmp").string()});
    ASSERT_EQ(bmp.exitCode, 0) << bmp.err;
    Testing::WriteXpsFolder(dir / "xps",
                            {Testing::FixedPage(96, 48,
                                                "<Path Fill=\"#FF0000\" Data=\"M 0,0 L "
                                                "10,0 10,10 z\"/>")});
    ASSERT_TRUE(Testing::ZipFolder(dir / "xps", dir / "page.xps"));
    struct Case {
        const char* file;
        DocumentKind kind;
        std::int32_t pages;
        double widthPt; // page 1 as shown
        double heightPt;
    };
    const Case cases[] = {
        {"three.pdf", DocumentKind::Pdf, 3, 200, 100},
        {"fax.tif", DocumentKind::Image, 3, 200, 100},
        {"a.bmp", DocumentKind::Image, 1, 75 * 72.0 / 300, 25 * 72.0 / 300},
        {"page.xps", DocumentKind::Xps, 1, 72, 36},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const auto document = C_Document::Open(dir / c.file);
        EXPECT_EQ(document->Kind(), c.kind);
        ASSERT_EQ(document->PageCount(), c.pages);
        const auto size = document->PageSize(1);
        ASSERT_TRUE(size);
        EXPECT_NEAR(size->widthPt, c.widthPt, 1.0);
        EXPECT_NEAR(size->heightPt, c.heightPt, 1.0);
        const auto drawn = document->DrawPage(1, 2.0);
        ASSERT_TRUE(drawn);
        EXPECT_NEAR(drawn->Width(), 2 * size->widthPt, 1.0);
        EXPECT_NEAR(drawn->Height(), 2 * size->heightPt, 1.0);
        EXPECT_THROW((void)document->PageSize(c.pages + 1), std::out_of_range);
    }
    // The last frame and the last page of the lazily opened PDF are there too; a quarter-turned
    // page shows its sides swapped.
    EXPECT_TRUE(C_Document::Open(dir / "fax.tif")->DrawPage(3, 1.0));
    const auto document = C_Document::Open(dir / "three.pdf");
    const auto turned = document->PageSize(2);
    ASSERT_TRUE(turned);
    EXPECT_EQ(turned->rotation, 90);
    EXPECT_DOUBLE_EQ(turned->widthPt, 100);
    EXPECT_DOUBLE_EQ(turned->heightPt, 200);
    const auto third = document->DrawPage(3, 1.0);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->Width(), 300);
}

// A drawing stopped by its poll gives nothing and leaves the page's text to the next drawing;
// a whole drawing leaves it to Words as well.
TEST_F(CDocumentTest, CancelledDrawingLeavesThePageWhole) {
    std::string content = "BT /F1 12 Tf 20 20 Td (kept) Tj ET";
    for (int i = 0; i < 600; ++i) {
        content += " 0 0 1 1 re f";
    }
    const auto document =
        C_Document::Open(Write(PagesPdf({{content, "/MediaBox [0 0 100 100]"}}), "long.pdf"));
    int polls = 0;
    EXPECT_FALSE(document->DrawPage(1, 1.0, [&] { return ++polls > 1; }));
    EXPECT_GE(polls, 2);
    EXPECT_EQ(TextsOf(document->Words(1)), std::vector<std::string>{"kept"});
    EXPECT_TRUE(document->DrawPage(1, 1.0, [] { return false; }));

    // A whole drawing is a picture only: the words are read afterwards all the same.
    const auto drawnFirst =
        C_Document::Open(Write(PagesPdf({{content, "/MediaBox [0 0 100 100]"}}), "drawn.pdf"));
    ASSERT_TRUE(drawnFirst->DrawPage(1, 1.0));
    ASSERT_TRUE(drawnFirst->DrawPage(1, 2.0));
    EXPECT_EQ(TextsOf(drawnFirst->Words(1)), std::vector<std::string>{"kept"});
}

TEST_F(CDocumentTest, PasswordIsAskedUntilItFitsOrTheUserGivesUp) {
    if (!Testing::PeerAvailable("qpdf")) {
        GTEST_SKIP() << "qpdf is not installed";
    }
    const auto plain = Write(PagesPdf({{"BT /F1 12 Tf 20 20 Td (secret) Tj ET", ""}}), "p.pdf");
    const auto locked = dir / "locked.pdf";
    // RC4, which this reader opens (qpdf writes it only when told that it is weak).
    const auto run =
        Testing::RunProgram({"qpdf", "--allow-weak-crypto", "--encrypt", "user", "owner", "128",
                             "--use-aes=n", "--", plain.string(), locked.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> answers{"wrong", "user"};
    std::size_t asked = 0;
    S_DocumentOpenOptions options;
    options.askPassword = [&]() -> std::optional<std::string> {
        return asked < answers.size() ? std::optional(answers[asked++]) : std::nullopt;
    };
    const auto document = C_Document::Open(locked, options);
    EXPECT_EQ(asked, 2U);
    EXPECT_EQ(TextsOf(document->Words(1)), std::vector<std::string>{"secret"});
    options.askPassword = [] { return std::optional<std::string>(); };
    EXPECT_THROW((void)C_Document::Open(locked, options), std::runtime_error);
    EXPECT_THROW((void)C_Document::Open(locked), std::runtime_error);
}

// Turned text, on a turned page or drawn turned, reads as pdftotext reads it; its words' boxes
// lie on the page as shown and the hit tests find them there.
TEST_F(CDocumentTest, TurnedTextGivesTheWordsPdftotextReads) {
    const std::string show = "(Turned words here) Tj ET";
    struct Case {
        const char* name;
        std::string content;
        const char* pageEntries;
    };
    const Case cases[] = {
        {"Upright", "BT /F1 24 Tf 100 600 Td " + show, ""},
        {"PageRotate90", "BT /F1 24 Tf 100 600 Td " + show, "/Rotate 90"},
        {"PageRotate180", "BT /F1 24 Tf 100 600 Td " + show, "/Rotate 180"},
        {"PageRotate270", "BT /F1 24 Tf 100 600 Td " + show, "/Rotate 270"},
        {"Text90", "BT /F1 24 Tf 0 1 -1 0 300 200 Tm " + show, ""},
        {"Text180", "BT /F1 24 Tf -1 0 0 -1 400 500 Tm " + show, ""},
        {"Text270", "BT /F1 24 Tf 0 -1 1 0 300 600 Tm " + show, ""},
        {"UpsideDown", "BT /F1 24 Tf 1 0 0 -1 100 500 Tm " + show, ""},
        {"Vertical",
         "BT /F1 24 Tf 300 600 Td (V) Tj 0 -26 Td (e) Tj 0 -26 Td (r) Tj 0 -26 Td (t) Tj ET", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file =
            Write(PagesPdf({{c.content, std::string("/MediaBox [0 0 612 792] ") + c.pageEntries}}),
                  std::string(c.name) + ".pdf");
        const auto peer = PeerWords(file);
        if (!peer) {
            GTEST_SKIP() << "pdftotext is not installed";
        }
        const auto document = C_Document::Open(file);
        const std::vector<S_DocumentWord>& words = document->Words(1);
        EXPECT_EQ(LowerTextsOf(words), *peer);
        const auto size = document->PageSize(1);
        ASSERT_TRUE(size);
        for (std::size_t i = 0; i < words.size(); ++i) {
            const S_PageRect& box = words[i].box;
            EXPECT_GE(box.left, -1);
            EXPECT_GE(box.top, -1);
            EXPECT_LE(box.right, size->widthPt + 1);
            EXPECT_LE(box.bottom, size->heightPt + 1);
            EXPECT_GT(box.right - box.left, 1);
            EXPECT_GT(box.bottom - box.top, 1);
            EXPECT_EQ(document->WordAt(1, Centre(box)), i);
        }
        if (!words.empty()) {
            const S_PageRect all{0, 0, size->widthPt, size->heightPt};
            EXPECT_EQ(document->WordsIn(1, all).size(), words.size());
        }
    }
}

TEST_F(CDocumentTest, HitTestsFindWordsByPointAndRectangle) {
    const auto document = C_Document::Open(Write(
        PagesPdf({{"BT /F1 20 Tf 20 100 Td (alpha beta gamma) Tj ET", "/MediaBox [0 0 300 200]"}}),
        "words.pdf"));
    const std::vector<S_DocumentWord>& words = document->Words(1);
    ASSERT_EQ(TextsOf(words), (std::vector<std::string>{"alpha", "beta", "gamma"}));
    // Each box lies on the baseline 100 pt up a 200 pt page, left to right without overlap.
    for (std::size_t i = 0; i < words.size(); ++i) {
        EXPECT_NEAR(words[i].box.top, 200 - 100 - 20, 6);
        EXPECT_GT(words[i].box.bottom, 100);
        if (i > 0) {
            EXPECT_LE(words[i - 1].box.right, words[i].box.left + 0.5);
        }
    }
    EXPECT_EQ(document->WordAt(1, Centre(words[1].box)), 1U);
    EXPECT_EQ(document->WordAt(1, {5, 5}), std::nullopt);
    const S_PageRect across{Centre(words[0].box).x, 90, Centre(words[1].box).x, 95};
    EXPECT_EQ(document->WordsIn(1, across), (std::vector<std::size_t>{0, 1}));
    EXPECT_TRUE(document->WordsIn(1, {0, 0, 10, 10}).empty());
    // A page released when it is no longer shown gives the same words when it is read again.
    const std::vector<S_DocumentWord> kept = words;
    document->ReleasePage(1);
    const std::vector<S_DocumentWord>& again = document->Words(1);
    ASSERT_EQ(TextsOf(again), TextsOf(kept));
    EXPECT_NEAR(again[1].box.left, kept[1].box.left, 0.01);
    EXPECT_THROW(document->ReleasePage(2), std::out_of_range);
}

// A link on a page turned by a quarter: its rectangle, given in user space, is mapped where
// the page shows it, over its word, and the word's text item carries the address.
TEST_F(CDocumentTest, LinkOnAQuarterTurnedPageLiesOverItsWord) {
    const std::string link = "<< /Type /Annot /Subtype /Link /Rect [95 595 200 625] /Border [0 0 "
                             "0] /A << /S /URI /URI (https://example.org/x) >> >>";
    // Objects: 1 catalog, 2 pages, 3 page, 4 content, 5 font, 6 the link.
    const auto file = Write(PagesPdf({{"BT /F1 24 Tf 100 600 Td (Linked) Tj ET",
                                       "/MediaBox [0 0 612 792] /Rotate 90 /Annots [6 0 R]"}},
                                     "", {link}),
                            "link.pdf");
    const auto document = C_Document::Open(file);
    const std::vector<S_DocumentLink> links = document->Links(1);
    ASSERT_EQ(links.size(), 1U);
    EXPECT_EQ(links[0].action, DocumentActionKind::Uri);
    EXPECT_EQ(links[0].uri, "https://example.org/x");
    // /Rotate 90 shows user y running left to right and user x running down.
    EXPECT_DOUBLE_EQ(links[0].rect.left, 595);
    EXPECT_DOUBLE_EQ(links[0].rect.right, 625);
    EXPECT_DOUBLE_EQ(links[0].rect.top, 95);
    EXPECT_DOUBLE_EQ(links[0].rect.bottom, 200);
    ASSERT_EQ(document->WordAt(1, Centre(links[0].rect)), 0U);
    const S_FixedPosSize_PageContent* content = document->Source().DrawPageForConversion(1);
    ASSERT_NE(content, nullptr);
    ASSERT_NE(content->items, nullptr);
    EXPECT_EQ(content->items->linkCount, 1);
    EXPECT_EQ(content->items->links[0].text, u"https://example.org/x");
}

TEST_F(CDocumentTest, OutlineEntriesNameTheirPageAndPosition) {
    // Objects: 1 catalog, 2 pages, 3 and 5 pages, 4 and 6 contents, 7 font, 8 the outline,
    // 9 to 11 its entries.
    const auto file = Write(
        PagesPdf({{"", "/MediaBox [0 0 200 300]"}, {"", "/MediaBox [0 0 200 300] /Rotate 90"}},
                 "/Outlines 8 0 R",
                 {"<< /Type /Outlines /First 9 0 R /Last 11 0 R /Count 3 >>",
                  "<< /Title (First) /Parent 8 0 R /Next 10 0 R /Dest [3 0 R /XYZ 20 250 0] >>",
                  "<< /Title (Turned) /Parent 8 0 R /Prev 9 0 R /Next 11 0 R "
                  "/Dest [5 0 R /FitH 250] >>",
                  "<< /Title (Web) /Parent 8 0 R /Prev 10 0 R "
                  "/A << /S /URI /URI (https://example.org/) >> >>"}),
        "outline.pdf");
    const auto outline = C_Document::Open(file)->Outline();
    ASSERT_EQ(outline.size(), 3U);
    EXPECT_EQ(outline[0].title, "First");
    EXPECT_EQ(outline[0].action, DocumentActionKind::GoTo);
    EXPECT_EQ(outline[0].target.pageNumber, 1);
    ASSERT_TRUE(outline[0].target.position);
    EXPECT_DOUBLE_EQ(outline[0].target.position->x, 20);
    EXPECT_DOUBLE_EQ(outline[0].target.position->y, 50);
    // FitH gives the top alone; on the turned page user y runs across the shown page.
    EXPECT_EQ(outline[1].target.pageNumber, 2);
    ASSERT_TRUE(outline[1].target.position);
    EXPECT_DOUBLE_EQ(outline[1].target.position->x, 250);
    EXPECT_EQ(outline[2].action, DocumentActionKind::Uri);
    EXPECT_EQ(outline[2].uri, "https://example.org/");
    EXPECT_EQ(outline[2].target.pageNumber, 0);
}

// An XPS package's links are the boxes its elements with a NavigateUri drew (a canvas's
// drawings are one link), in display points; targets inside the document lead to the page of
// the link target they name and to the named element's corner; its DocumentStructure part
// gives the outline.
TEST_F(CDocumentTest, XpsLinksAndOutlineLeadToTheirPages) {
    const std::string fixed = "http://schemas.microsoft.com/xps/2005/06";
    const std::string page1 =
        "<Path Fill=\"#FF0000\" Data=\"M 96,48 L 192,48 192,96 96,96 Z\" "
        "FixedPage.NavigateUri=\"http://example.org/a\"/>"
        "<Canvas RenderTransform=\"1,0,0,1,100,200\" FixedPage.NavigateUri=\"#Second\">"
        "<Path Fill=\"#00FF00\" Data=\"M 0,0 L 48,0 48,48 Z\"/>"
        "<Path Fill=\"#00FF00\" Data=\"M 96,96 L 144,96 144,144 Z\"/></Canvas>"
        "<Path Fill=\"#0000FF\" Data=\"M 0,400 L 48,400 48,448 Z\" "
        "FixedPage.NavigateUri=\"2.fpage\"/>"
        "<Path Fill=\"#0000FF\" Data=\"M 0,500 L 48,500 48,548 Z\" "
        "FixedPage.NavigateUri=\"../2/Other.fdoc#Far\"/>";
    const std::string page2 = "<Path Fill=\"#000000\" Data=\"M 0,0 L 10,0 10,10 Z\"/>"
                              "<Canvas Name=\"Second\"><Path Fill=\"#000000\" "
                              "Data=\"M 48,96 L 96,96 96,144 Z\"/></Canvas>";
    Testing::WriteXpsFolder(
        dir / "xps", {Testing::FixedPage(816, 1056, page1), Testing::FixedPage(816, 1056, page2)},
        {{"Documents/1/FixedDoc.fdoc",
          "<FixedDocument xmlns=\"" + fixed +
              "\"><PageContent Source=\"Pages/1.fpage\"/><PageContent Source=\"Pages/2.fpage\">"
              "<PageContent.LinkTargets><LinkTarget Name=\"Second\"/></PageContent.LinkTargets>"
              "</PageContent></FixedDocument>"},
         {"Documents/1/_rels/FixedDoc.fdoc.rels",
          "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
          "<Relationship Id=\"S\" Target=\"Structure/DocStructure.struct\" "
          "Type=\"http://schemas.microsoft.com/xps/2005/06/documentstructure\"/></Relationships>"},
         {"Documents/1/Structure/DocStructure.struct",
          "<DocumentStructure xmlns=\"" + fixed +
              "/documentstructure\"><DocumentStructure.Outline><DocumentOutline>"
              "<OutlineEntry OutlineLevel=\"1\" OutlineTarget=\"../FixedDoc.fdoc#Second\" "
              "Description=\"Second page\"/>"
              "<OutlineEntry OutlineLevel=\"2\" OutlineTarget=\"http://example.org/\" "
              "Description=\"Web\"/></DocumentOutline></DocumentStructure.Outline>"
              "</DocumentStructure>"}});
    ASSERT_TRUE(Testing::ZipFolder(dir / "xps", dir / "links.xps"));
    const auto document = C_Document::Open(dir / "links.xps");
    ASSERT_EQ(document->Kind(), DocumentKind::Xps);

    // Page units are 1/96 inch: 96 units are 72 points.
    const std::vector<S_DocumentLink> links = document->Links(1);
    ASSERT_EQ(links.size(), 4U);
    EXPECT_EQ(links[0].action, DocumentActionKind::Uri);
    EXPECT_EQ(links[0].uri, "http://example.org/a");
    EXPECT_NEAR(links[0].rect.left, 72, 0.01);
    EXPECT_NEAR(links[0].rect.top, 36, 0.01);
    EXPECT_NEAR(links[0].rect.right, 144, 0.01);
    EXPECT_NEAR(links[0].rect.bottom, 72, 0.01);
    // Both paths of the canvas, moved by its transform.
    EXPECT_EQ(links[1].action, DocumentActionKind::GoTo);
    EXPECT_EQ(links[1].target.pageNumber, 2);
    EXPECT_NEAR(links[1].rect.left, 75, 0.01);
    EXPECT_NEAR(links[1].rect.top, 150, 0.01);
    EXPECT_NEAR(links[1].rect.right, 183, 0.01);
    EXPECT_NEAR(links[1].rect.bottom, 258, 0.01);
    ASSERT_TRUE(links[1].target.position);
    EXPECT_NEAR(links[1].target.position->x, 36, 0.01);
    EXPECT_NEAR(links[1].target.position->y, 72, 0.01);
    EXPECT_EQ(links[2].action, DocumentActionKind::GoTo);
    EXPECT_EQ(links[2].target.pageNumber, 2);
    EXPECT_FALSE(links[2].target.position);
    EXPECT_EQ(links[3].action, DocumentActionKind::GoToRemote);
    EXPECT_EQ(links[3].uri, "../2/Other.fdoc#Far");
    EXPECT_TRUE(document->Links(2).empty());

    const std::vector<S_DocumentOutlineEntry> outline = document->Outline();
    ASSERT_EQ(outline.size(), 2U);
    EXPECT_EQ(outline[0].title, "Second page");
    EXPECT_EQ(outline[0].depth, 0);
    EXPECT_EQ(outline[0].action, DocumentActionKind::GoTo);
    EXPECT_EQ(outline[0].target.pageNumber, 2);
    ASSERT_TRUE(outline[0].target.position);
    EXPECT_NEAR(outline[0].target.position->y, 72, 0.01);
    EXPECT_EQ(outline[1].depth, 1);
    EXPECT_EQ(outline[1].action, DocumentActionKind::Uri);
    EXPECT_EQ(outline[1].uri, "http://example.org/");
}

TEST_F(CDocumentTest, FileOfNoKnownKindFailsWithItsReason) {
    std::ofstream(dir / "notes.txt") << "plain words, no document";
    EXPECT_THROW((void)C_Document::Open(dir / "notes.txt"), std::runtime_error);
    EXPECT_THROW((void)C_Document::Open(dir / "missing.pdf"), std::runtime_error);
}

} // namespace

} // namespace Vantrel::QST
