/*
 * Tests the stamps from the page choice to the finished PDF. The page list is tested as a plain
 * function; the two stamp commands run in a started viewer, with settings made in the real panels.
 * The resulting file is then read by the external programs pdftotext and pdfimages, so the checks
 * do not rest on the editing library's own view of its work. Both programs must be installed.
 */
#include "app/shell/C_QST_Frame.h"
#include "app/shell/ShellCommands.h"
#include "app/shell/SideBarSet.h"
#include "app/tools/StampPageList.h"
#include "app/tools/StampPanels.h"
#include "app/tools/ToolCommandsFixture.h"
#include "app/view/C_PDF_Doc.h"
#include "app/view/C_PDF_View.h"
#include "tests/fixtures/RunProgram.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QImage>
#include <QLineEdit>
#include <QSpinBox>

namespace Vantrel::QST {
namespace {

std::string PageText(const std::filesystem::path& file, int page) {
    const std::string number = std::to_string(page);
    // The same number for first and last page limits the text to that page, and "-" sends it to
    // standard output, where it is picked up.
    return Testing::RunProgram({"pdftotext", "-f", number, "-l", number, file.string(), "-"}).out;
}

TEST(StampPageList, FollowsTheRangeModes) {
    // The fields of a range are mode, parity for mode 1, from, to, parity for mode 2 and list. The
    // current page is 3 in all cases. From 7 to 11 of 10 pages gives none, not 7 to 10; "4,x,6"
    // stops at x and keeps 4.
    const struct {
        S_StampRange range;
        int count;
        std::vector<int> pages;
    } cases[] = {
        {{0, 0, 1, 1, 0, u""}, 5, {3}},
        {{1, 2, 1, 1, 0, u""}, 5, {2, 4}},
        {{2, 0, 7, 3, 1, u""}, 10, {3, 5, 7}},
        {{2, 0, 7, 11, 0, u""}, 10, {}},
        {{3, 0, 1, 1, 0, u"2, 5-3, 12"}, 12, {2, 3, 4, 5, 12}},
        {{3, 0, 1, 1, 0, u"4,x,6"}, 12, {4}},
        {{3, 0, 1, 1, 0, u"6,,2,2"}, 12, {2, 6}},
        {{3, 0, 1, 1, 0, u"99999999999"}, 12, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StampPageList(c.range, 3, c.count), c.pages)
            << QString::fromStdU16String(std::u16string(c.range.list)).toStdString();
    }
}

class StampsTest : public ToolCommandsTest {
  protected:
    // The cast gives null when there is no such panel or it is of another type, so the tests
    // assert the result before using it.
    template <typename Panel> Panel* ShowPanel(int index) {
        application->Frame()->SideBars().ShowSideBar(index);
        Settle(20);
        return dynamic_cast<Panel*>(application->Frame()->SideBars().MadePanel(index));
    }
};

TEST_F(StampsTest, TextStampGoesOnTheChosenPages) {
    const std::filesystem::path file = folder / "four.pdf";
    Testing::WriteNumberedPdf(file, 4);
    C_PDF_View* view = Open(file);
    ASSERT_NE(view, nullptr);
    auto* panel = ShowPanel<CWatermarkTextDlgBar>(kTextStampPanel);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(Enabled(Command::kApplyTextStamp));
    panel->SetText(QStringLiteral("CONFIDENTIAL"));
    panel->SetRangeMode(3);
    panel->SetListText(QStringLiteral("2,4"));
    panel->findChild<QSpinBox*>(QStringLiteral("ctl1584"))->setValue(40);
    // Turned text is read back by the outside reader letter by letter: keep it level here.
    panel->findChild<QSpinBox*>(QStringLiteral("ctl1582"))->setValue(0);
    // Checking the page list before the command runs tells a wrong choice of pages apart from a
    // wrong drawing.
    EXPECT_EQ(panel->PageList(1, 4), (std::vector<int>{2, 4}));
    Shot(*panel, "text-stamp-panel");
    Run(Command::kApplyTextStamp);
    // The text is read from the document's current file after the command, not from the path that
    // was opened.
    const std::filesystem::path current = view->Doc().CurrentFile();
    for (const int page : {1, 2, 3, 4}) {
        const bool stamped = PageText(current, page).find("CONFIDENTIAL") != std::string::npos;
        // The typed list was "2,4", so exactly the even pages of the four must hold the text.
        EXPECT_EQ(stamped, page % 2 == 0) << page;
    }
    EXPECT_TRUE(view->Doc().IsModified());
    view->EnsurePageDrawn();
    Shot(*application->Frame(), "text-stamp-frame");
}

TEST_F(StampsTest, ImageStampIsDrawnAtItsSizeAndABadImageIsTold) {
    EXPECT_NE(std::string(kStampImageFilter).find("*.png"), std::string::npos);
    const std::filesystem::path file = folder / "two.pdf";
    Testing::WriteNumberedPdf(file, 2);
    const std::filesystem::path image = folder / "stamp.png";
    QImage picture(144, 72, QImage::Format_RGB32);
    picture.fill(QColor(200, 30, 30));
    ASSERT_TRUE(picture.save(QString::fromStdString(image.string()), "PNG"));
    C_PDF_View* view = Open(file);
    ASSERT_NE(view, nullptr);
    auto* panel = ShowPanel<CWatermarkImageDlgBar>(kImageStampPanel);
    ASSERT_NE(panel, nullptr);
    AnswerMessages(QStringLiteral("ok"), QString());

    // The missing image comes first because the document must still be unmodified afterwards,
    // which could not be seen once a stamp had succeeded.
    panel->SetImagePath(QString::fromStdString((folder / "missing.png").string()));
    Run(Command::kApplyImageStamp);
    EXPECT_NE(LastDialogText().find("Unable to load the image file"), std::string::npos);
    EXPECT_FALSE(view->Doc().IsModified());

    panel->SetImagePath(QString::fromStdString(image.string()));
    panel->SetRangeMode(1);
    panel->findChild<QDoubleSpinBox*>(QStringLiteral("ctl1856"))->setValue(50);
    panel->findChild<QDoubleSpinBox*>(QStringLiteral("ctl1854"))->setValue(50);
    // The offsets follow the unit: one inch is 25.4 mm.
    auto* offset = panel->findChild<QDoubleSpinBox*>(QStringLiteral("ctl1660"));
    offset->setValue(1);
    panel->findChild<QComboBox*>(QStringLiteral("ctl1653"))->setCurrentIndex(1);
    EXPECT_DOUBLE_EQ(offset->value(), 25.4);
    // The offset goes back to zero before the stamp is applied, so the unit check does not move
    // the image.
    offset->setValue(0);
    Shot(*panel, "image-stamp-panel");
    Run(Command::kApplyImageStamp);
    ASSERT_TRUE(view->Doc().IsModified());
    const Testing::ProgramRun list =
        Testing::RunProgram({"pdfimages", "-list", view->Doc().CurrentFile().string()});
    // One image, shown on both pages, 144 by 72 pixels drawn 72 by 36 points (72 x-ppi).
    EXPECT_NE(list.out.find("144    72"), std::string::npos) << list.out;
    // pdfimages gives a row for each page that uses an image, so one image on two pages has to
    // appear twice.
    int shown = 0;
    for (std::size_t at = list.out.find(" image     144    72 "); at != std::string::npos;
         at = list.out.find(" image     144    72 ", at + 1)) {
        ++shown;
    }
    EXPECT_EQ(shown, 2) << list.out;
    // At 50 percent the 144 by 72 pixels cover 72 by 36 points, which is 1 by 0.5 inch and so 144
    // pixels an inch both ways.
    EXPECT_NE(list.out.find("   144   144 "), std::string::npos) << list.out;
}

} // namespace
} // namespace Vantrel::QST
