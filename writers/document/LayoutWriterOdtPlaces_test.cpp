#include "convert/model/C_FixedPosSize_Document.h"
#include "pdf/render/draw/C_PDF_ConversionSource.h"
#include "tests/fixtures/LibreOffice.h"
#include "tests/fixtures/TempDir.h"
#include "writers/document/C_LayoutDocumentWriter.h"
#include "writers/document/testing/OdtFixtures.h"
#include "writers/document/testing/OutputCheck.h"

#include <iostream>
#include <map>

namespace Vantrel::Testing {

namespace {

// The OpenDocument texts of the layout fixtures, in both methods, laid out by LibreOffice: the
// words and pictures of its PDF against the source's.
class LayoutWriterOdtPlacesTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir = std::make_unique<TempDir>();
        for (const char* kind : {"columns2", "columns3"}) {
            MakeLayoutPdf(kind, *dir / (std::string(kind) + ".pdf"));
        }
        MakePdfFromPostScript(*dir / "pictures.pdf", kPicturesPostScript);
        for (const char* name : {"columns2", "columns3", "pictures"}) {
            Convert(name, name, false);
            Convert(name, std::string(name) + "-frames", true);
        }
        if (!LibreOfficeAvailable()) {
            return;
        }
        std::vector<std::filesystem::path> odts;
        for (const auto& [name, source] : sources) {
            odts.push_back(*dir / (name + ".odt"));
        }
        std::filesystem::create_directory(*dir / "pdf");
        const LibreOfficeRun run =
            ConvertWithLibreOffice(odts, "pdf", *dir / "pdf", std::chrono::seconds(300));
        ASSERT_TRUE(run.finished) << run.log;
    }
    static void TearDownTestSuite() { dir.reset(); }

    static void Convert(const std::string& name, const std::string& out, bool framesMode) {
        QST::C_PDF_ConversionSource source(*dir / (name + ".pdf"));
        QST::S_LayoutWriterRequest request;
        request.outputPath = *dir / (out + ".odt");
        request.odtOutput = true;
        request.framesMode = framesMode;
        const QST::C_LayoutDocumentWriter writer(source, request);
        ASSERT_TRUE(writer.Result().Succeeded()) << writer.Result().message;
        sources[out] = *dir / (name + ".pdf");
    }

    static std::unique_ptr<TempDir> dir;
    static std::map<std::string, std::filesystem::path> sources; // output -> source PDF
};

std::unique_ptr<TempDir> LayoutWriterOdtPlacesTest::dir;
std::map<std::string, std::filesystem::path> LayoutWriterOdtPlacesTest::sources;

// Every word once, and at its place: within 12 points of where the source has it, for all but
// a few words (lines that the emitters join, LibreOffice breaks again where its fonts make
// them end; the Frames method holds them in frames at their places).
TEST_F(LayoutWriterOdtPlacesTest, EveryWordComesOnceAtItsPlace) {
    ASSERT_TRUE(LibreOfficeAvailable());
    for (const auto& [name, source] : sources) {
        SCOPED_TRACE(name);
        const std::filesystem::path ours = *dir / "pdf" / (name + ".pdf");
        const std::vector<std::string> counts = LayoutCheck("counts", source, ours);
        EXPECT_TRUE(counts.empty()) << (counts.empty() ? "" : counts.front());
        std::int64_t words = 0;
        std::int64_t matched = 0;
        std::int64_t within = 0;
        std::string far;
        for (const std::string& line : LayoutCheck("positions", source, ours)) {
            const std::vector<std::string> f = TabFields(line);
            if (f.size() == 4 && f[0] == "words") {
                words = std::stoll(f[1]);
                matched = std::stoll(f[2]);
                within = std::stoll(f[3]);
            } else if (far.size() < 2000) {
                far += line + "\n";
            }
        }
        EXPECT_EQ(matched, words);
        const double share =
            words > 0 ? static_cast<double>(within) / static_cast<double>(words) : 0.0;
        std::cout << name << ": " << within << " of " << words << " words within 12 points\n";
        EXPECT_GE(share, name.ends_with("-frames") ? 0.98 : 0.95) << far;
    }
}

// pdfimages' count of the images LibreOffice drew on each page of our pictures document: both
// pictures of the first page (the image and the drawing) and the image of the second, once.
TEST_F(LayoutWriterOdtPlacesTest, PicturesAppearOnTheirPages) {
    ASSERT_TRUE(LibreOfficeAvailable());
    for (const char* name : {"pictures", "pictures-frames"}) {
        SCOPED_TRACE(name);
        const std::map<int, int> perPage =
            PdfImagesPerPage(*dir / "pdf" / (std::string(name) + ".pdf"), false);
        EXPECT_EQ(perPage, (std::map<int, int>{{1, 2}, {2, 1}}));
    }
}

} // namespace

} // namespace Vantrel::Testing
