/*
 * Checks the installer's pure text helpers, its command line and the PPD text. Reports go into a
 * string stream instead of the real error output, so each test can compare the exact wording, and
 * the stream is emptied between calls.
 */
#include "printer/installer/PrinterInstaller.h"

#include "printer/installer/QstPdfPpd.h"
#include "tests/fixtures/RunProgram.h"
#include "tests/fixtures/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace Vantrel::Printer {
namespace {

TEST(PrinterInstallerTest, NamesAndTexts) {
    EXPECT_EQ(QueueNameFor("Quillstone 3.0 Printer"), "Quillstone_3.0_Printer");
    EXPECT_EQ(QueueNameFor("Office PDF"), "Office_PDF");
    EXPECT_EQ(InstallerErrorText(0), "");
    EXPECT_EQ(InstallerErrorText(1722), "Cannot access Printer Spooler to install printer");
    std::ostringstream report;
    PrinterInstaller installer({}, report);
    // 1722 is 0x6BA, so the second code prints as 0x000006BA: both codes are padded to eight hex
    // digits, and the system text goes on a line of its own.
    installer.ShowInstallError({}, "Cannot add printer", 0x420607, 1722);
    EXPECT_EQ(report.str(), "Quillstone - Printer Installation: Cannot add printer (EEC: "
                            "0x00420607)\nCannot access Printer Spooler to install printer "
                            "(SEC: 0x000006BA)\n");
    report.str("");
    // With the second option set the same call must leave the stream empty.
    installer.ShowInstallError({false, true}, "hidden", 1, 2);
    EXPECT_EQ(report.str(), "");
}

TEST(PrinterInstallerTest, CommandLine) {
    std::ostringstream report;
    EXPECT_EQ(InstallerMain({"qsKRD2PrnInst"}, report), 100);
    EXPECT_EQ(report.str(),
              "Quillstone - Printer Installation: No command provided (EEC: 0x00420101)\n");
    report.str("");
    EXPECT_EQ(InstallerMain({"qsKRD2PrnInst", "-s", "-c", "-d", "x"}, report), 100);
    EXPECT_EQ(report.str(), "");
}

TEST(PrinterInstallerTest, ThePpdIsAPostScriptPrinterThatCupsAccepts) {
    const std::string text(QstPdfPpdText());
    EXPECT_NE(text.find("*cupsFilter: \"application/vnd.cups-postscript 0 -\""), std::string::npos);
    EXPECT_NE(text.find("*NickName: \"Quillstone 3.0 Driver\""), std::string::npos);
    // The searches above need no tool, so they still run on a machine without cupstestppd; only
    // the conformance check is skipped.
    if (!Testing::PeerAvailable("cupstestppd")) {
        GTEST_SKIP() << "cupstestppd missing";
    }
    Testing::TempDir dir;
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before cupstestppd reads it.
    std::ofstream(dir / std::string(kPpdFileName)) << text;
    const auto run = Testing::RunProgram(
        {"cupstestppd", "-W", "none", (dir / std::string(kPpdFileName)).string()});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
}

} // namespace
} // namespace Vantrel::Printer
