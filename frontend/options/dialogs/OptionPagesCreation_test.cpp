// What the creation options dialog stores reaches the PDF: values edited on its pages and
// saved by OK are loaded back and handed to the creation library's PS2PDF, and the outside
// readers (pdfinfo, pdfimages, pdffonts) find them in the result.
#include "creator/library/CZAROdadazo.h"
#include "frontend/options/CCreationOptions.h"
#include "frontend/options/COptions.h"
#include "frontend/options/dialogs/CCompressionDlg.h"
#include "frontend/options/dialogs/CFontsDlg.h"
#include "frontend/options/dialogs/CGeneralDlg.h"
#include "frontend/options/dialogs/COptionsDlg.h"
#include "frontend/options/dialogs/CPageDlg.h"
#include "frontend/options/dialogs/OptionsDialogs.h"
#include "frontend/options/dialogs/testing/DialogTesting.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/testing/QtTestApplication.h"
#include "tests/fixtures/RunProgram.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/fixtures/TempDir.h"

#include <QCheckBox>

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace Vantrel::TRN {
namespace {

using namespace DialogTesting;
using Vantrel::Testing::RunProgram;

// One Letter page: a line of Helvetica and a 600 x 600 colour sawtooth two inches wide (300
// ppi).
void WritePostScript(const std::filesystem::path& file) {
    std::ofstream(file) << "%!PS-Adobe-3.0\n<< /PageSize [612 792] >> setpagedevice\n"
                           "/Helvetica findfont 24 scalefont setfont 72 500 moveto (Quarterly) "
                           "show\ngsave 72 72 translate 144 144 scale /row 1800 string def "
                           "0 1 1799 { row exch dup 7 mul 255 and put } for "
                           "600 600 8 [600 0 0 600 0 0] { row } false 3 colorimage grestore\n"
                           "showpage\n";
}

struct S_ImageRow {
    std::string encoding;
    int xPpi = 0;
};

// The rows of `pdfimages -list` (after its two heading lines).
std::vector<S_ImageRow> ListImages(const std::filesystem::path& pdf) {
    const auto listed = RunProgram({"pdfimages", "-list", pdf.string()});
    std::vector<S_ImageRow> rows;
    std::istringstream lines(listed.out);
    std::string line;
    for (int skipped = 0; skipped < 2 && std::getline(lines, line); ++skipped) {
    }
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::vector<std::string> columns;
        for (std::string field; fields >> field;) {
            columns.push_back(field);
        }
        if (columns.size() >= 13) {
            rows.push_back({columns[8], std::stoi(columns[12])});
        }
    }
    return rows;
}

// The value of one `pdfinfo` field ("PDF version", "Page size").
std::string InfoField(const std::filesystem::path& pdf, const std::string& field) {
    std::istringstream lines(RunProgram({"pdfinfo", pdf.string()}).out);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(field + ":", 0) == 0) {
            const std::size_t value = line.find_first_not_of(' ', field.size() + 1);
            return value == std::string::npos ? std::string() : line.substr(value);
        }
    }
    return {};
}

class OptionPagesCreationTest : public DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        WritePostScript(out.Path() / "job.ps");
    }

    // Loads what the dialog stored and turns the job into `name`.
    std::filesystem::path Create(const std::string& name) {
        KRD::CCreationOptions options;
        const KRD::CError loaded = options.Load(key.GetHandle());
        EXPECT_TRUE(loaded.code == 0 || loaded.code == kFileDamaged);
        const auto pdf = out.Path() / name;
        const std::string ps = (out.Path() / "job.ps").string();
        const std::string target = pdf.string();
        const KRD::CError made =
            creator.PS2PDF(std::u16string(ps.begin(), ps.end()).c_str(),
                           std::u16string(target.begin(), target.end()).c_str(), nullptr, &options);
        EXPECT_EQ(made.code, 0) << std::hex << made.EEC;
        return pdf;
    }

    Vantrel::Testing::TempDir temp;
    Vantrel::Testing::TempDir out;
    KRD::CZAROdadazo creator{1, {u"Test Product", temp.Path()}};
};

TEST_F(OptionPagesCreationTest, EditedValuesReachThePdf) {
    // The defaults first: PDF 1.5, the page as printed (scaling 100 keeps it), the picture at
    // full resolution (the automatic choice takes Flate for a sawtooth), fonts embedded.
    const auto plain = Create("plain.pdf");
    EXPECT_EQ(InfoField(plain, "PDF version"), "1.5");
    EXPECT_EQ(InfoField(plain, "Page size"), "612 x 792 pts (letter)");
    const auto plainImages = ListImages(plain);
    ASSERT_EQ(plainImages.size(), 1u);
    EXPECT_EQ(plainImages[0].encoding, "image");
    EXPECT_NEAR(plainImages[0].xPpi, 300, 2);
    const auto plainFonts = RunProgram({"pdffonts", plain.string()}).out;
    EXPECT_NE(plainFonts.find(" yes "), std::string::npos) << plainFonts;

    const CError shown = WhileModal(
        [](QWidget& modal) {
            auto& dialog = static_cast<COptionsDlg&>(modal);
            Choose(*dialog.General(), 11005, 2);                  // PDF 1.4
            Choose(*dialog.Page(), 11042, *PageSizeIndexOf(205)); // A5
            Type(*dialog.Page(), 11134, "99");
            QWidget& compression = *dialog.Compression();
            Choose(compression, 11058, 3); // bicubic
            Type(compression, 11072, "100");
            Choose(compression, 11045, 2); // JPEG
            Control<QCheckBox>(*dialog.Fonts(), 11074)->click();
            dialog.OnOk();
        },
        [&] { return ShowOptionsDialog(key, key, 0xFFFEFEFF, nullptr); });
    ASSERT_EQ(shown.code, kNoError);

    const auto edited = Create("edited.pdf");
    EXPECT_EQ(InfoField(edited, "PDF version"), "1.4");
    EXPECT_EQ(InfoField(edited, "Page size"), "419.528 x 595.276 pts"); // 148 x 210 mm
    const auto images = ListImages(edited);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].encoding, "jpeg");
    // Written at 100 ppi, then the page is scaled onto 99 % of A5.
    const double scale = 0.99 * std::min(148 / 215.9, 210 / 279.4);
    EXPECT_NEAR(images[0].xPpi, 100 / scale, 2);
    const auto fonts = RunProgram({"pdffonts", edited.string()}).out;
    EXPECT_NE(fonts.find("Helvetica"), std::string::npos) << fonts;
    EXPECT_EQ(fonts.find(" yes "), std::string::npos) << fonts;
}

} // namespace
} // namespace Vantrel::TRN
