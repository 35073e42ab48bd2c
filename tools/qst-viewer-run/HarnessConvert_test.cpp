// The harness's conversion road without a test program: the document opened, a convert
// command pressed twice (its panel, then the conversion), the save dialog answered with a
// path; each output read back by an outside reader.
#include "tests/fixtures/RunProgram.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/fixtures/TablePdf.h"
#include "tests/fixtures/TempDir.h"
#include "tests/fixtures/TextFiles.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <iostream>

namespace Vantrel::Testing {
namespace {

std::string SourceDir() {
    const char* dir = std::getenv("QST_SOURCE_DIR");
    return dir != nullptr ? dir : ".";
}

struct Road {
    const char* command;
    const char* output;
    const char* written;               // the file to read (page images: the first page's)
    std::vector<std::string> reader;   // run with the written file appended
    std::vector<const char*> mustHold; // in the reader's output
};

// The harness's run: a private settings store, no display, no result shown, and a two-page
// table document.
class HarnessConvertTest : public ::testing::Test {
  protected:
    HarnessConvertTest() { WriteTablePdf(pdf, 2); }

    TempDir dir;
    const ScopedEnv registry{"QST_REGISTRY_DIR", (dir / "registry").string()};
    const ScopedEnv platform{"QT_QPA_PLATFORM", std::string("offscreen")};
    const ScopedEnv show{"QST_OFFICE_SHOW", std::string("0")};
    const bool made = std::filesystem::create_directories(dir / "registry");
    const std::filesystem::path pdf = dir / "table.pdf";
};

TEST_F(HarnessConvertTest, EachConvertCommandPressedTwiceWritesTheAnsweredFile) {
    const std::string zipText =
        "import sys, zipfile, re\n"
        "z = zipfile.ZipFile(sys.argv[1])\n"
        "print(' '.join(re.sub(r'<[^>]+>', ' ', z.read('word/document.xml').decode()).split()))\n";
    const std::string htmlText = "import sys, html.parser\n"
                                 "class P(html.parser.HTMLParser):\n"
                                 "    words = []\n"
                                 "    def handle_data(self, d): self.words += d.split()\n"
                                 "p = P(); p.feed(open(sys.argv[1], encoding='utf-8').read())\n"
                                 "print(' '.join(p.words))\n";
    const std::string pngSize = "import sys, struct\n"
                                "d = open(sys.argv[1], 'rb').read()\n"
                                "print(d[:4] == b'\\x89PNG', *struct.unpack('>II', d[16:24]))\n";
    const std::vector<Road> roads = {
        {"178", "out.docx", "out.docx", {"python3", "-c", zipText}, {"Item", "Qty", "Price"}},
        {"32771",
         "out.xlsx",
         "out.xlsx",
         {"python3", SourceDir() + "/tests/fixtures/sheet-cells.py"},
         {"\ttext\tItem\t", "\tnumber\t3.5"}},
        {"158", "out.html", "out.html", {"python3", "-c", htmlText}, {"Item", "Price", "3.50"}},
        {"33020", "out.png", "out_1.png", {"python3", "-c", pngSize}, {"True 1000 12"}},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.output);
        const std::filesystem::path out = dir / road.output;
        const ProgramRun run = RunProgram({BuiltProgram("qst-viewer-run").string(), "--open",
                                           pdf.string(), "--command", road.command, "--command",
                                           road.command, "--answer", out.string()});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const std::filesystem::path written = dir / road.written;
        ASSERT_TRUE(std::filesystem::exists(written)) << run.err;
        std::vector<std::string> reader = road.reader;
        reader.push_back(written.string());
        const ProgramRun read = RunProgram(reader);
        ASSERT_EQ(read.exitCode, 0) << read.err;
        for (const char* text : road.mustHold) {
            EXPECT_NE(read.out.find(text), std::string::npos) << text << " in " << read.out;
        }
    }
}

// The conversions without a panel, each from its menu command: Text straight to its save
// dialog; OpenDocument through "Convert to OpenOffice" (the button of the kind, then the save
// dialog); the drawing through "Convert to AutoCAD" (Convert, then the save dialog).
TEST_F(HarnessConvertTest, TextOpenDocumentAndDrawingCommandsWriteWhatOutsideReadersRead) {
    // The words of an OpenDocument package's content, in document order.
    const std::string odfText =
        "import sys, zipfile, re\n"
        "z = zipfile.ZipFile(sys.argv[1])\n"
        "assert z.read('mimetype').startswith(b'application/vnd.oasis.opendocument')\n"
        "print(' '.join(re.sub(r'<[^>]+>', ' ', z.read('content.xml').decode()).split()))\n";
    const std::string dxfText = "import sys, ezdxf\n"
                                "d = ezdxf.readfile(sys.argv[1])\n"
                                "print(' '.join(e.plain_text() if e.dxftype() == 'MTEXT' else "
                                "e.dxf.text for e in d.modelspace().query('TEXT MTEXT')))\n";
    struct Direct {
        const char* command;
        const char* choice; // the first dialog's button, or null
        const char* output;
        const char* written; // the file to read (a drawing: the first page's)
        std::vector<std::string> reader;
        std::vector<const char*> mustHold;
    };
    const std::vector<Direct> roads = {
        {"33033",
         "convertwriter",
         "out.odt",
         "out.odt",
         {"python3", "-c", odfText},
         {"Item", "Qty", "3.50"}},
        {"33033",
         "convertimpress",
         "out.odp",
         "out.odp",
         {"python3", "-c", odfText},
         {"Item", "Price"}},
        {"33033",
         "convertcalc",
         "out.ods",
         "out.ods",
         {"python3", SourceDir() + "/tests/fixtures/sheet-cells.py"},
         {"\ttext\tItem\t", "\tnumber\t3.5"}},
        {"33024",
         "convert",
         "out.dxf",
         "out_1.dxf",
         {"python3", "-c", dxfText},
         {"Item", "Qty", "Price"}},
        {"32797", nullptr, "out.txt", "out.txt", {"cat"}, {"Item"}},
    };
    for (const Direct& road : roads) {
        SCOPED_TRACE(road.output);
        const std::filesystem::path out = dir / road.output;
        std::vector<std::string> args = {BuiltProgram("qst-viewer-run").string(), "--open",
                                         pdf.string(), "--command", road.command};
        if (road.choice != nullptr) {
            args.insert(args.end(), {"--answer", road.choice});
        }
        args.insert(args.end(), {"--answer", out.string()});
        const ProgramRun run = RunProgram(args);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        ASSERT_TRUE(std::filesystem::exists(dir / road.written)) << run.err;
        std::vector<std::string> reader = road.reader;
        reader.push_back((dir / road.written).string());
        const ProgramRun read = RunProgram(reader);
        ASSERT_EQ(read.exitCode, 0) << read.err;
        for (const char* text : road.mustHold) {
            EXPECT_NE(read.out.find(text), std::string::npos) << text << " in " << read.out;
        }
    }
    // The text file holds the words the outside reader finds in the document, in its order.
    const ProgramRun reference = RunProgram({"pdftotext", "-layout", pdf.string(), "-"});
    ASSERT_EQ(reference.exitCode, 0) << reference.err;
    const std::vector<std::string> expected = Words(reference.out);
    std::string text = ReadTextFile(dir / "out.txt");
    // The text file starts with a UTF-8 byte order mark.
    EXPECT_EQ(text.rfind("\xEF\xBB\xBF", 0), 0U);
    text.erase(0, text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0);
    const std::vector<std::string> written = Words(text);
    ASSERT_GE(expected.size(), 30U);
    const double similarity = WordSimilarity(expected, written);
    std::cout << "text against pdftotext: " << expected.size() << " words, similarity "
              << similarity << "\n";
    EXPECT_GE(similarity, 0.99) << reference.out << "\n---\n" << text;
}

} // namespace
} // namespace Vantrel::Testing
