/*
 * Prints real documents through PrintDocument and checks the results with outside programs: the
 * poppler tools for files, and a private CUPS server for queues. The three tests cover the PDF
 * route to a file, the drawn route for an image, and the PDF route to a queue. Tests that need a
 * tool or rights the machine may lack skip themselves instead of failing.
 */
#include "app/view/ViewPrinting.h"

#include "app/view/C_PDF_Doc.h"
#include "app/view/testing/ViewerFixture.h"
#include "platform/pdfedit/PdfEditLibrary.h"
#include "platform/spool/SpoolJobs.h"
#include "platform/ui/testing/QtTestApplication.h"
#include "tests/fixtures/PrivateCupsd.h"
#include "tests/fixtures/RunProgram.h"
#include "tests/fixtures/TempDir.h"

#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

namespace Vantrel::QST {
namespace {

// The documents are locals of the test bodies, so they are destroyed before the library they point
// to and the folder their files are in.
class ViewPrintingTest : public ::testing::Test {
  protected:
    void SetUp() override { Testing::EnsureQtApplication(); }
    Testing::TempDir folder;
    Platform::PdfEdit::PdfEditLibrary library;
};

TEST_F(ViewPrintingTest, PrintingToAFileKeepsThePagesTextAndFonts) {
    const std::filesystem::path file = folder / "three.pdf";
    Testing::WriteNumberedPdf(file, 3);
    C_PDF_Doc doc(&library, {});
    ASSERT_TRUE(doc.OnOpenDocument(file));
    S_PrintJob job;
    // Leaving out page 1 of three lets the text check below prove that the range was kept, not
    // just that something was printed.
    job.firstPage = 2;
    job.lastPage = 3;
    job.outputFile = folder / "printed.pdf";
    const S_PrintOutcome outcome = PrintDocument(doc, job);
    ASSERT_TRUE(outcome.ok) << outcome.error;
    const Testing::ProgramRun text =
        Testing::RunProgram({"pdftotext", job.outputFile.string(), "-"});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    EXPECT_NE(text.out.find("Page 2"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("Page 3"), std::string::npos) << text.out;
    EXPECT_EQ(text.out.find("Page 1"), std::string::npos) << text.out;
    // Vector output: the pages' own font, not a picture of them.
    const Testing::ProgramRun fonts = Testing::RunProgram({"pdffonts", job.outputFile.string()});
    ASSERT_EQ(fonts.exitCode, 0) << fonts.err;
    EXPECT_NE(fonts.out.find("Helvetica"), std::string::npos) << fonts.out;
    // Nothing to print and no printer are told, not tried.
    job.firstPage = 9;
    // The document has three pages, so the last page stays 2 and the first, 9, lies beyond it:
    // PrintDocument refuses before it touches the output file.
    job.lastPage = 2;
    EXPECT_FALSE(PrintDocument(doc, job).ok);
    // An empty job asks for the whole document, so it passes the range check and fails on having
    // neither a file nor a queue.
    job = {};
    EXPECT_EQ(PrintDocument(doc, job).error, "no printer chosen");
}

TEST_F(ViewPrintingTest, AnImageIsDrawnAtThePrintersResolution) {
    const std::filesystem::path file = folder / "SCAN.TIF";
    if (!Testing::WriteMultiFrameTiff(file, 3)) {
        GTEST_SKIP() << "Ghostscript cannot write the TIFF";
    }
    C_PDF_Doc doc(&library, {});
    ASSERT_TRUE(doc.OnOpenDocument(file));
    S_PrintJob job;
    // Neither a range nor a queue is set: the default range takes in the three frames, and the
    // file sets the 300 dpi looked for below.
    job.outputFile = folder / "frames.pdf";
    const S_PrintOutcome outcome = PrintDocument(doc, job);
    ASSERT_TRUE(outcome.ok) << outcome.error;
    const Testing::ProgramRun info = Testing::RunProgram({"pdfinfo", job.outputFile.string()});
    const std::size_t pages = info.out.find("Pages:");
    ASSERT_NE(pages, std::string::npos) << info.out;
    // Skips the 6 characters of "Pages:"; atoi then passes over the blanks before the number.
    EXPECT_EQ(std::atoi(info.out.c_str() + pages + 6), 3) << info.out;
    // The frames' pictures fitted to the paper at the printer's resolution (300 dpi for a
    // file), not a screen's 96.
    const Testing::ProgramRun images =
        Testing::RunProgram({"pdfimages", "-list", job.outputFile.string()});
    // The list shows horizontal and vertical resolution in neighbouring columns, so both have to
    // read 300.
    EXPECT_NE(images.out.find("  300   300 "), std::string::npos) << images.out;
}

// A small PostScript printer description with one paper size. The "-" in the cupsFilter line means
// that PostScript goes to the device without a further filter. The raw string's own delimiter lets
// the text hold quotes and brackets freely.
constexpr const char* kPpd = R"PPD(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "VIEWT.PPD"
*Manufacturer: "Test"
*Product: "(Test)"
*ModelName: "View Test"
*ShortNickName: "View Test"
*NickName: "View Test"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*cupsFilter: "application/vnd.cups-postscript 0 -"
*OpenUI *PageSize/Page Size: PickOne
*DefaultPageSize: Letter
*PageSize Letter/Letter: "<</PageSize[612 792]>>setpagedevice"
*CloseUI: *PageSize
)PPD";

TEST_F(ViewPrintingTest, AJobSentToAPrivateServersQueueCompletes) {
    if (!Testing::PrivateCupsd::Possible()) {
        GTEST_SKIP() << "needs root and cupsd";
    }
    Testing::PrivateCupsd cupsd({});
    ASSERT_TRUE(cupsd.Started()) << cupsd.StartLog();
    // The unnamed stream is closed at the end of this statement, so the description is complete on
    // disk before the queue is added.
    std::ofstream(folder / "t.ppd") << kPpd;
    // The device is /dev/null, so a job can complete without a printer, and abort-job makes a
    // failing job end instead of being held or retried. The option selects pdftocairo to turn PDF
    // into PostScript.
    const Platform::SpoolQueue queue{"ViewTest",
                                     "file:/dev/null",
                                     "View Test Queue",
                                     folder / "t.ppd",
                                     "default",
                                     "abort-job",
                                     {{"pdftops-renderer-default", "pdftocairo"}}};
    Platform::SpoolResult added = Platform::AddSpoolPrinter(queue);
    // A server that has just opened its socket may still be reading its state.
    for (int attempt = 0; !added.ok && attempt < 50; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        added = Platform::AddSpoolPrinter(queue);
    }
    ASSERT_TRUE(added.ok) << added.message;

    const std::filesystem::path file = folder / "two.pdf";
    Testing::WriteNumberedPdf(file, 2);
    C_PDF_Doc doc(&library, {});
    ASSERT_TRUE(doc.OnOpenDocument(file));
    S_PrintJob job;
    job.queue = "ViewTest";
    job.title = "two.pdf";
    const S_PrintOutcome outcome = PrintDocument(doc, job);
    ASSERT_TRUE(outcome.ok) << outcome.error;
    // The id is needed to ask for the job's state below; PrintDocument leaves it 0 for jobs that
    // go to a file.
    ASSERT_GT(outcome.jobId, 0);
    Platform::SpoolJobState state = Platform::SpoolJobState::Unknown;
    // Waits at most about 60 seconds (600 x 100 ms). Any state other than pending or processing
    // ends the loop, so an aborted job fails the check below at once rather than after the full
    // wait.
    for (int wait = 0; wait < 600; ++wait) {
        ASSERT_TRUE(Platform::GetSpoolJobState("ViewTest", outcome.jobId, state).ok);
        if (state != Platform::SpoolJobState::Pending &&
            state != Platform::SpoolJobState::Processing) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_EQ(state, Platform::SpoolJobState::Completed) << "see " << cupsd.ErrorLog();
    // A queue that does not exist is refused with the server's reason.
    job.queue = "NoSuchQueue";
    // The job is otherwise the one that has just worked, so the refusal can only come from the
    // queue's name.
    EXPECT_FALSE(PrintDocument(doc, job).ok);
}

} // namespace
} // namespace Vantrel::QST
