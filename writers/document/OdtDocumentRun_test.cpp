#include "writers/document/OdtDocumentRun.h"

#include "pdf/render/draw/C_PDF_ConversionSource.h"
#include "tests/fixtures/LibreOffice.h"
#include "tests/fixtures/TempDir.h"
#include "writers/document/C_LayoutDocumentWriter.h"
#include "writers/document/C_OdtDocument.h"
#include "writers/document/testing/OutputCheck.h"

#include <map>

namespace Vantrel::Testing {

namespace {

constexpr const char* kOneColumnPage = R"(
/Helvetica-Bold findfont 18 scalefont setfont 72 720 moveto (Quarterly Harvest Report) show
/Times-Roman findfont 11 scalefont setfont
72 690 moveto (The orchard gave more apples than any year before, and the pears) show
72 676 moveto (followed close behind; the growers sold most of them at the market) show
/Times-Bold findfont 11 scalefont setfont 72 630 moveto (Bold words stand out here.) show
showpage
)";
constexpr const char* kOneColumnWords =
    "Quarterly Harvest Report The orchard gave more apples than any year before, and the pears "
    "followed close behind; the growers sold most of them at the market Bold words stand out "
    "here.";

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

QST::S_LayoutWriterResult ConvertToOdt(const std::filesystem::path& pdf,
                                       const std::filesystem::path& odt) {
    QST::C_PDF_ConversionSource source(pdf);
    QST::S_LayoutWriterRequest request;
    request.outputPath = odt;
    request.odtOutput = true;
    const QST::C_LayoutDocumentWriter writer(source, request);
    return writer.Result();
}

class OdtDocumentRunTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir = std::make_unique<TempDir>();
        MakePdfFromPostScript(*dir / "one.pdf", std::string("%!PS\n") + kOneColumnPage);
        MakePdfFromPostScript(*dir / "three.pdf", std::string("%!PS\n") + kOneColumnPage +
                                                      kOneColumnPage + kOneColumnPage);
        const ProgramRun columns =
            RunProgram({"python3", SourceDir() + "/tests/fixtures/make-layout-pdf.py", "columns2",
                        (*dir / "two.pdf").string()});
        ASSERT_EQ(columns.exitCode, 0) << columns.err;
        for (const char* name : {"one", "two", "three"}) {
            results[name] = ConvertToOdt(*dir / (std::string(name) + ".pdf"),
                                         *dir / (std::string(name) + ".odt"));
        }
        QST::C_OdtDocument hostile;
        hostile.StartPage(1);
        hostile.WriteOdtPageLayout(1, 612, 792, {});
        hostile.AddOdtParagraphStyle("");
        hostile.AddOdtParagraph("");
        hostile.OpenOdtSpan(hostile.WriteOdtTextStyle({u"A&B {X}; \\Y", u"", 12.0}));
        hostile.AppendOdtText(kHostileText);
        ASSERT_EQ(hostile.FinishOdtPackage(*dir / "hostile.odt"), "");
        if (!LibreOfficeAvailable()) {
            return;
        }
        const LibreOfficeRun run = ConvertWithLibreOffice(
            {*dir / "one.odt", *dir / "two.odt", *dir / "three.odt", *dir / "hostile.odt"},
            "txt:Text", dir->Path(), std::chrono::seconds(180));
        ASSERT_TRUE(run.finished) << run.log;
    }
    static void TearDownTestSuite() { dir.reset(); }

    static std::unique_ptr<TempDir> dir;
    static std::map<std::string, QST::S_LayoutWriterResult> results;
};

std::unique_ptr<TempDir> OdtDocumentRunTest::dir;
std::map<std::string, QST::S_LayoutWriterResult> OdtDocumentRunTest::results;

TEST_F(OdtDocumentRunTest, PackagesAreValidForZipXmllintAndOdf) {
    for (const char* name : {"one", "two", "three", "hostile"}) {
        SCOPED_TRACE(name);
        const ProgramRun run = RunPython(kPackageCheck, *dir / (std::string(name) + ".odt"));
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_TRUE(run.out.starts_with("first mimetype 0\n")) << run.out;
        for (const char* part :
             {"content.xml", "styles.xml", "meta.xml", "META-INF/manifest.xml"}) {
            EXPECT_NE(run.out.find(std::string("xml ") + part + " 0\n"), std::string::npos)
                << run.out;
        }
        EXPECT_NE(run.out.find("odf loaded"), std::string::npos);
    }
}

TEST_F(OdtDocumentRunTest, LibreOfficeReadsTheWordsInOrderPageByPage) {
    ASSERT_TRUE(LibreOfficeAvailable());
    const std::string one = kOneColumnWords;
    struct Case {
        const char* name;
        std::string expected;
    };
    const Case cases[] = {{"one", one},
                          {"two", ReadTextFile(*dir / "two.txt")},
                          {"three", one + " " + one + " " + one}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(results[c.name].Succeeded()) << results[c.name].message;
        std::string text = ReadTextFile(*dir / (std::string(c.name) + ".txt"));
        if (text.starts_with("\xEF\xBB\xBF")) { // LibreOffice starts its text with a BOM
            text.erase(0, 3);
        }
        EXPECT_GE(WordSimilarity(Words(c.expected), Words(text)), 0.99) << text;
    }
    // Each page starts on its own master page.
    const ProgramRun styles =
        RunProgram({"unzip", "-p", (*dir / "three.odt").string(), "styles.xml"});
    for (const char* master : {"\"master1\"", "\"master2\"", "\"master3\""}) {
        EXPECT_NE(styles.out.find(master), std::string::npos) << master;
    }
}

TEST_F(OdtDocumentRunTest, HostileCharactersAndFaceNameSurvive) {
    ASSERT_TRUE(LibreOfficeAvailable());
    const std::string text = ReadTextFile(*dir / "hostile.txt");
    for (const char* piece : {"&<>\"'{}\\|; before", "after\tTAB", "LF \u20AC\u00FF", "\U0001F600",
                              "\u05E9\u05DC\u05D5\u05DD", "\u6F22\u5B57 end"}) {
        EXPECT_NE(text.find(piece), std::string::npos) << piece << " in " << text;
    }
    EXPECT_EQ(text.find('\0'), std::string::npos);
    const ProgramRun summary =
        RunProgram({"python3", SourceDir() + "/tests/fixtures/odt-summary.py",
                    (*dir / "hostile.odt").string()});
    ASSERT_EQ(summary.exitCode, 0) << summary.err;
    // The face name arrives whole in the declaration that the text style names.
    EXPECT_NE(summary.out.find("font\tA&B {X}; \\Y\n"), std::string::npos) << summary.out;
}

TEST_F(OdtDocumentRunTest, AnUnwritableTargetFailsWithItsMessage) {
    const TempDir folder;
    const std::filesystem::path missing = folder / "no-such-folder" / "out.odt";
    const QST::S_LayoutWriterResult failed = ConvertToOdt(*dir / "one.pdf", missing);
    EXPECT_FALSE(failed.Succeeded());
    EXPECT_NE(failed.message.find("Cannot write file"), std::string::npos) << failed.message;
    EXPECT_FALSE(std::filesystem::exists(missing.parent_path()));
}

} // namespace

} // namespace Vantrel::Testing
