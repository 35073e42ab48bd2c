/*
 * Runs whole PDF-to-ODT conversions once for the suite and lets each test look at the finished
 * packages from a different side. SetUpTestSuite makes the source PDFs in a shared temporary
 * folder, converts them through C_LayoutDocumentWriter, writes one document directly with the run
 * formatter, and has LibreOffice export some of them as text. The tests then read those files and
 * the stored results, so they depend on the setup and not on each other. Python scripts report a
 * package's structure as tab-separated rows, which Rows turns into fields.
 */
#include "writers/document/OdtDocumentRun.h"

#include "convert/model/C_FixedPosSize_Document.h"
#include "convert/model/S_FixedPosSize_TextItem.h"
#include "pdf/render/draw/C_PDF_ConversionSource.h"
#include "tests/fixtures/LibreOffice.h"
#include "tests/fixtures/TempDir.h"
#include "writers/document/C_LayoutDocumentWriter.h"
#include "writers/document/C_OdtDocument.h"
#include "writers/document/C_OdtRunFormatter.h"
#include "writers/document/testing/FakeFonts.h"
#include "writers/document/testing/OdtFixtures.h"
#include "writers/document/testing/OutputCheck.h"

#include <cmath>
#include <map>

namespace Vantrel::Testing {

namespace {

// The two Times-Roman lines have baselines 14 points apart (690 and 676) and read as one
// paragraph; the bold line at 630 stands 46 points lower. The closing showpage lets the string be
// repeated to make a document of several pages.
constexpr const char* kOneColumnPage = R"(
/Helvetica-Bold findfont 18 scalefont setfont 72 720 moveto (Quarterly Harvest Report) show
/Times-Roman findfont 11 scalefont setfont
72 690 moveto (The orchard gave more apples than any year before, and the pears) show
72 676 moveto (followed close behind; the growers sold most of them at the market) show
/Times-Bold findfont 11 scalefont setfont 72 630 moveto (Bold words stand out here.) show
showpage
)";
// Has to hold the words of kOneColumnPage in the order they are shown; change the two together,
// because the LibreOffice test compares the exported text with this.
constexpr const char* kOneColumnWords =
    "Quarterly Harvest Report The orchard gave more apples than any year before, and the pears "
    "followed close behind; the growers sold most of them at the market Bold words stand out "
    "here.";

// Mixes characters that carry meaning in XML (the ampersand) and in RTF (braces, semicolon,
// backslash). It has no style word at its end, so the whole name is expected back.
constexpr std::u16string_view kHostileFace = u"A&B {X}; \\Y";
// Every kind of character the text must carry: markup characters of RTF and XML, a NUL in the
// middle, controls, Latin-1's top, the euro, an emoji (a surrogate pair), Hebrew and CJK.
const std::u16string kHostileText = std::u16string(u"&<>\"'{}\\|; before") + char16_t{0} +
                                    u"after\tTAB\nLF \u20AC\u00FF \U0001F600 \u05E9\u05DC\u05D5"
                                    u"\u05DD \u6F22\u5B57 end";

// Every part of the package checked by the outside readers: mimetype first and stored, every
// XML part accepted by xmllint, the package loaded by python3-odf.
constexpr const char* kPackageCheck = R"(
import sys, zipfile, subprocess
from odf.opendocument import load
z = zipfile.ZipFile(sys.argv[1])
first = z.infolist()[0]
print("first", first.filename, first.compress_type)
for info in z.infolist():
    if info.filename.endswith(".xml"):
        r = subprocess.run(["xmllint", "--noout", "-"], input=z.read(info.filename))
        print("xml", info.filename, r.returncode)
load(sys.argv[1])
print("odf loaded")
)";

// An OpenDocument text of one paragraph in the hostile face, written by the ODT run formatter
// as the emitters write every item.
void WriteHostileDocument(const std::filesystem::path& target) {
    // The document is built without a PDF, so the text reaches the formatter exactly as written
    // above. The start calls follow the order of C_OdtRunOutput::StartPage: document page, page
    // layout, then formatter.
    FakeFonts fonts;
    fonts.Add(1, std::u16string(kHostileFace), 12.0);
    QST::C_OdtDocument odt;
    QST::C_OdtRunFormatter runs(fonts, odt);
    odt.StartPage(1);
    odt.WriteOdtPageLayout(1, 612, 792, {});
    runs.StartPage();
    odt.AddOdtParagraphStyle("");
    odt.AddOdtParagraph("");
    QST::S_FixedPosSize_TextItem item(72.0F, 100.0F, 400.0F, 88.0F, 0);
    // Characters go in one UTF-16 unit at a time, so the emoji arrives as two separate surrogates
    // and has to come out joined as one character.
    for (const char16_t c : kHostileText) {
        item.AppendCharacter(c, 1, 0.0F);
    }
    runs.WriteItemText(item);
    odt.EndOdtPage();
    // An empty string means success. In a helper, ASSERT_EQ returns from the helper alone and the
    // caller carries on, though the failure is recorded.
    ASSERT_EQ(odt.FinishOdtPackage(target), "");
}

// Splits script output into lines and each line at its tabs. An empty line gives no row, and
// shorter rows are padded with empty fields to 8, so a line of three cells gets five empty ones
// and row[7] can be read.
std::vector<std::vector<std::string>> Rows(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> fields;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, '\t');) {
            fields.push_back(cell);
        }
        // Every row the script prints has a kind and a value; padding keeps the checks in
        // range whatever it prints.
        if (!fields.empty()) {
            fields.resize(std::max<std::size_t>(fields.size(), 8));
            rows.push_back(fields);
        }
    }
    return rows;
}

class OdtDocumentRunTest : public ::testing::Test {
  protected:
    // The conversions and the LibreOffice start are shared by the suite. The order matters: the
    // PDFs must exist before Convert opens them, and the ODT files before LibreOffice reads them.
    static void SetUpTestSuite() {
        dir = std::make_unique<TempDir>();
        MakePdfFromPostScript(*dir / "one.pdf", std::string("%!PS\n") + kOneColumnPage);
        // Three copies of the page, each ending in its own showpage, give three pages behind a
        // single header line.
        MakePdfFromPostScript(*dir / "three.pdf", std::string("%!PS\n") + kOneColumnPage +
                                                      kOneColumnPage + kOneColumnPage);
        MakePdfFromPostScript(*dir / "pictures.pdf", kPicturesPostScript);
        for (const char* kind : {"columns2", "columns3"}) {
            MakeLayoutPdf(kind, *dir / (std::string(kind) + ".pdf"));
        }
        for (const char* name : {"one", "three", "columns2", "columns3", "pictures"}) {
            Convert(name, name, {});
        }
        // Written under a name of its own so that columns2.odt, the same source without
        // framesMode, stays available for comparison.
        QST::S_LayoutWriterRequest frames;
        frames.framesMode = true;
        Convert("columns2", "columns2-frames", frames);
        // A picture page: the pictures and the drawing cut out of the page drawn on pixels.
        Convert("pictures", "page-pictures", {}, [](QST::ConversionOptions& options) {
            options.bSmartVectGr = false;
            options.bImagesToBkgrnd = true;
        });
        WriteHostileDocument(*dir / "hostile.odt");
        // Without LibreOffice the setup ends here without failing; the tests that read the
        // exported one.txt, three.txt and hostile.txt assert for themselves that it is available.
        if (!LibreOfficeAvailable()) {
            return;
        }
        // One LibreOffice run exports all five documents, within a limit of 180 seconds for the
        // lot.
        const LibreOfficeRun run =
            ConvertWithLibreOffice({*dir / "one.odt", *dir / "three.odt", *dir / "columns2.odt",
                                    *dir / "columns3.odt", *dir / "hostile.odt"},
                                   "txt:Text", dir->Path(), std::chrono::seconds(180));
        ASSERT_TRUE(run.finished) << run.log;
    }
    static void TearDownTestSuite() { dir.reset(); }

    // Converts NAME.pdf to OUT.odt and keeps the outcome under OUT. The request is a copy, so the
    // path and flag set here don't reach the caller's object. A failed conversion isn't reported
    // here; the package test asserts success for each stored result.
    static void Convert(const std::string& name,
                        const std::string& out,
                        QST::S_LayoutWriterRequest request,
                        void (*options)(QST::ConversionOptions&) = nullptr) {
        QST::C_PDF_ConversionSource source(*dir / (name + ".pdf"));
        // The options belong to the source's document and have to be changed before the writer is
        // constructed from it.
        if (options != nullptr) {
            options(source.Document().options);
        }
        request.outputPath = *dir / (out + ".odt");
        request.odtOutput = true;
        const QST::C_LayoutDocumentWriter writer(source, request);
        results[out] = writer.Result();
    }

    // What odt-structure.py reports for OUT.odt, row by row.
    static std::vector<std::vector<std::string>> Structure(const std::string& out) {
        const ProgramRun run =
            RunProgram({"/usr/bin/python3", SourceDir() + "/tests/fixtures/odt-structure.py",
                        (*dir / (out + ".odt")).string()});
        // EXPECT is used because a function that returns a value can't use ASSERT. After a script
        // failure the rows printed so far are still returned, possibly none.
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return Rows(run.out);
    }

    static std::unique_ptr<TempDir> dir;
    static std::map<std::string, QST::S_LayoutWriterResult> results;
};

std::unique_ptr<TempDir> OdtDocumentRunTest::dir;
std::map<std::string, QST::S_LayoutWriterResult> OdtDocumentRunTest::results;

TEST_F(OdtDocumentRunTest, PackagesAreValidAndListExactlyTheirEntries) {
    // The hostile document is named by hand because it doesn't go through Convert and so has no
    // entry in results.
    std::vector<std::string> names = {"hostile"};
    for (const auto& [name, result] : results) {
        ASSERT_TRUE(result.Succeeded()) << name << ": " << result.message;
        names.push_back(name);
    }
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const ProgramRun run = RunProgram(
            {"/usr/bin/python3", "-c", kPackageCheck, (*dir / (name + ".odt")).string()});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        // The 0 is the ZIP method "stored". OpenDocument wants the mimetype entry first and
        // uncompressed so that the type can be recognised from the file's opening bytes.
        EXPECT_TRUE(run.out.starts_with("first mimetype 0\n")) << run.out;
        for (const char* part :
             {"content.xml", "styles.xml", "meta.xml", "META-INF/manifest.xml"}) {
            // The trailing 0 is xmllint's exit code. Including it and the line end in the search
            // makes a part that is present but malformed fail as well.
            EXPECT_NE(run.out.find(std::string("xml ") + part + " 0\n"), std::string::npos)
                << run.out;
        }
        EXPECT_NE(run.out.find("odf loaded"), std::string::npos);
        // Every picture is stored and listed, and the manifest lists what the package holds.
        for (const std::vector<std::string>& row : Structure(name)) {
            EXPECT_TRUE(row[0] != "unlisted" && row[0] != "missing") << row[0] << ' ' << row[1];
            if (row[0] == "picture") {
                // Two flags are joined into one string, so both must be "1". A flag that was not
                // printed is an empty padded field and gives "1" or "", which fails.
                EXPECT_EQ(row[6] + row[7], "11") << row[1];
            }
        }
    }
}

TEST_F(OdtDocumentRunTest, ColumnZonesAreSectionsOfTheirColumnCount) {
    struct Case {
        const char* name;
        const char* columns;
    };
    for (const Case& c : {Case{"columns2", "2"}, Case{"columns3", "3"}}) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> sections;
        for (const std::vector<std::string>& row : Structure(c.name)) {
            if (row[0] == "section") {
                sections.push_back(row[2]);
            }
        }
        // Comparing the whole list also fixes the number of sections: exactly one, with the
        // expected column count. A zone split into two sections would fail.
        EXPECT_EQ(sections, std::vector<std::string>{c.columns});
    }
    // The Frames method places paragraphs in frames, never in sections.
    for (const std::vector<std::string>& row : Structure("columns2-frames")) {
        EXPECT_NE(row[0], "section");
    }
}

TEST_F(OdtDocumentRunTest, LinesAtTheFootAndTheFramesMethodBecomeTextFrames) {
    // The footer in the bottom margin of the column page: a frame at its place.
    bool footer = false;
    for (const std::vector<std::string>& row : Structure("columns2")) {
        // The text has to match in full, so a footer divided between two frames leaves the flag
        // false and the test fails.
        if (row[0] == "textframe" && row[4] == "Garden Society quarterly report, page one") {
            footer = true;
            EXPECT_NEAR(std::stod(row[2]), 770.0, 3.0); // 12 points above the foot, 10-point
        }
    }
    EXPECT_TRUE(footer);
    // Every word of the page in a frame, in reading order.
    std::string framed;
    // Frame texts are joined in the order the rows come, so the comparison is sensitive to the
    // order of the frames as well as to their words.
    for (const std::vector<std::string>& row : Structure("columns2-frames")) {
        if (row[0] == "textframe") {
            framed += row[4] + " ";
        }
    }
    EXPECT_GE(WordSimilarity(Words(ReadTextFile(*dir / "columns2.txt")), Words(framed)), 0.99)
        << framed;
}

TEST_F(OdtDocumentRunTest, PicturesStandWhereTheSourceDrewThem) {
    struct Box {
        double x, y, w, h;
    };
    // The image and the stroked rectangle of page 1 (its path and half a point around it),
    // the image of page 2.
    const std::vector<Box> expected = {
        {72, 112, 160, 120}, {329.5, 111.5, 201, 151}, {100, 192, 400, 300}};
    for (const char* name : {"pictures", "page-pictures"}) {
        SCOPED_TRACE(name);
        std::vector<Box> found;
        std::map<std::string, int> perPage;
        for (const std::vector<std::string>& row : Structure(name)) {
            if (row[0] == "picture") {
                found.push_back(
                    {std::stod(row[2]), std::stod(row[3]), std::stod(row[4]), std::stod(row[5])});
                // The entry name up to the underscore identifies the page: "Pictures/1_2.png"
                // counts under "Pictures/1".
                ++perPage[row[1].substr(0, row[1].find('_'))];
            }
        }
        // The exact counts rule out extra pictures, which the search below would not notice, since
        // it asks just that each expected box has some match.
        EXPECT_EQ(perPage, (std::map<std::string, int>{{"Pictures/1", 2}, {"Pictures/2", 1}}));
        for (const Box& e : expected) {
            const bool near = std::any_of(found.begin(), found.end(), [&](const Box& f) {
                // Positions may differ by less than 2 points and sizes by less than 3, which
                // leaves room for rounding when regions are cut from a page drawn on pixels.
                return std::fabs(f.x - e.x) < 2 && std::fabs(f.y - e.y) < 2 &&
                       std::fabs(f.w - e.w) < 3 && std::fabs(f.h - e.h) < 3;
            });
            EXPECT_TRUE(near) << e.x << ' ' << e.y << ' ' << e.w << ' ' << e.h;
        }
    }
}

TEST_F(OdtDocumentRunTest, LibreOfficeReadsTheWordsInOrderPageByPage) {
    // A machine without LibreOffice fails this test; it isn't skipped.
    ASSERT_TRUE(LibreOfficeAvailable());
    const std::string one = kOneColumnWords;
    struct Case {
        const char* name;
        std::string expected;
    };
    const Case cases[] = {{"one", one},
                          {"three", one + " " + one + " " + one},
                          {"columns2", ReadTextFile(*dir / "columns2.txt")},
                          {"columns3", ReadTextFile(*dir / "columns3.txt")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = ReadTextFile(*dir / (std::string(c.name) + ".txt"));
        // The mark is three bytes in UTF-8 and would otherwise stick to the first word.
        if (text.starts_with("\xEF\xBB\xBF")) { // LibreOffice starts its text with a BOM
            text.erase(0, 3);
        }
        // LibreOffice's text export leaves out the frames: the footer of the column pages.
        EXPECT_GE(WordSimilarity(Words(c.expected), Words(text)), 0.99) << text;
    }
    // Each page starts on its own master page.
    const ProgramRun styles =
        RunProgram({"unzip", "-p", (*dir / "three.odt").string(), "styles.xml"});
    // The quotes are part of the search, so "master1" can't be satisfied by a longer name such as
    // "master10".
    for (const char* master : {"\"master1\"", "\"master2\"", "\"master3\""}) {
        EXPECT_NE(styles.out.find(master), std::string::npos) << master;
    }
}

TEST_F(OdtDocumentRunTest, HostileCharactersAndFaceNameSurvive) {
    ASSERT_TRUE(LibreOfficeAvailable());
    const std::string text = ReadTextFile(*dir / "hostile.txt");
    // The pieces are cut at the NUL and at the line break, so the test doesn't depend on what
    // takes the NUL's place or on which line ending the export uses. The tab must come back as a
    // real tab.
    for (const char* piece : {"&<>\"'{}\\|; before", "after\tTAB", "LF \u20AC\u00FF", "\U0001F600",
                              "\u05E9\u05DC\u05D5\u05DD", "\u6F22\u5B57 end"}) {
        EXPECT_NE(text.find(piece), std::string::npos) << piece << " in " << text;
    }
    EXPECT_EQ(text.find('\0'), std::string::npos);
    const ProgramRun summary =
        RunProgram({"/usr/bin/python3", SourceDir() + "/tests/fixtures/odt-summary.py",
                    (*dir / "hostile.odt").string()});
    ASSERT_EQ(summary.exitCode, 0) << summary.err;
    // The face name arrives whole in the declaration that the text style names.
    EXPECT_NE(summary.out.find("font\tA&B {X}; \\Y\n"), std::string::npos) << summary.out;
}

TEST_F(OdtDocumentRunTest, AnUnwritableTargetFailsWithItsMessage) {
    const TempDir folder;
    // The parent folder doesn't exist, so the target can't be created. The last check makes sure
    // that the writer didn't create the folder to get round that.
    const std::filesystem::path missing = folder / "no-such-folder" / "out.odt";
    QST::C_PDF_ConversionSource source(*dir / "pictures.pdf");
    QST::S_LayoutWriterRequest request;
    request.outputPath = missing;
    request.odtOutput = true;
    const QST::C_LayoutDocumentWriter writer(source, request);
    EXPECT_FALSE(writer.Result().Succeeded());
    EXPECT_NE(writer.Result().message.find("Cannot write file"), std::string::npos)
        << writer.Result().message;
    EXPECT_FALSE(std::filesystem::exists(missing.parent_path()));
}

} // namespace

} // namespace Vantrel::Testing
