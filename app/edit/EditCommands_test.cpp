#include "app/edit/CDlgCrop.h"
#include "app/edit/CDlgOverlap.h"
#include "app/edit/CDlgResize.h"
#include "app/edit/CDlgRotate.h"
#include "app/edit/EditCommandsFixture.h"
#include "app/edit/MeasureUnits.h"
#include "app/shell/C_Drovel_FooterBar.h"
#include "app/shell/C_QST_Frame.h"
#include "app/shell/ShellCommands.h"
#include "app/view/C_DocumentSnapshots.h"
#include "app/view/C_PDF_Doc.h"
#include "app/view/C_PDF_View.h"
#include "platform/pdfedit/testing/PdfEditTesting.h"
#include "tests/fixtures/RunProgram.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTimer>

namespace Vantrel::QST {
namespace {

TEST_F(EditCommandsTest, EditsFromTheirDialogsAreShownAndUndone) {
    const std::filesystem::path file = folder / "four.pdf";
    Testing::WriteNumberedPdf(file, 4);
    C_PDF_View* view = Open(file);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(Enabled(Command::kUndoEdit));
    EXPECT_FALSE(Enabled(Command::kSavePdf));

    // Delete pages 2 and 3 through a typed list.
    Run(Command::kDeletePages, [](QDialog& dialog) {
        Shot(dialog, "delete-dialog");
        dialog.findChild<QLineEdit*>(QStringLiteral("ctl1689"))->setText(QStringLiteral("2-3"));
        dialog.accept();
    });
    EXPECT_EQ(view->PageCount(), 2);
    EXPECT_TRUE(Enabled(Command::kUndoEdit));
    EXPECT_TRUE(Enabled(Command::kSavePdf));

    // A bad list is told and the dialog stays open until cancelled.
    Run(Command::kDeletePages, [this](QDialog& dialog) {
        dialog.findChild<QLineEdit*>(QStringLiteral("ctl1689"))->setText(QStringLiteral("9"));
        // The message box that OK opens is answered from inside it.
        QTimer::singleShot(0, [this] { responder.Answer(QStringLiteral("ok")); });
        dialog.accept();
        EXPECT_TRUE(dialog.isVisible());
        dialog.reject();
    });
    EXPECT_NE(LastDialogText().find("\"9\""), std::string::npos);
    EXPECT_EQ(view->PageCount(), 2);

    // Rotate the current page a quarter turn, then crop it.
    Run(Command::kRotatePages, [](QDialog& dialog) {
        auto& rotate = static_cast<CDlgRotate&>(dialog);
        rotate.SetRangeMode(PageRangeMode::CurrentPage);
        Shot(dialog, "rotate-dialog");
        dialog.accept();
    });
    Run(Command::kCropPages, [](QDialog& dialog) {
        auto& crop = static_cast<CDlgCrop&>(dialog);
        crop.SetMargins({72, 72, 720, 540, false});
        Shot(dialog, "crop-dialog");
        dialog.accept();
    });
    const Testing::ProgramRun box = Testing::RunProgram(
        {"pdfinfo", "-box", "-f", "1", "-l", "1", view->Doc().CurrentFile().string()});
    EXPECT_NE(box.out.find("CropBox:      72.00    72.00   540.00   720.00"), std::string::npos)
        << box.out;
    view->EnsurePageDrawn();
    Shot(*application->Frame(), "after-rotate-and-crop");
    // The shown page follows: turned and cropped, 648 by 468 points.
    EXPECT_GT(view->PageImage().width(), view->PageImage().height());

    // Insert two blank pages at the end from the dialog.
    Run(Command::kInsertPages, [](QDialog& dialog) {
        Shot(dialog, "insert-dialog");
        dialog.accept();
    });
    EXPECT_EQ(view->PageCount(), 3);
    // Undo walks back to the file as opened; Redo comes forward again.
    int undone = 0;
    while (Enabled(Command::kUndoEdit)) {
        Run(Command::kUndoEdit);
        ++undone;
    }
    EXPECT_EQ(undone, 4);
    EXPECT_EQ(view->PageCount(), 4);
    Run(Command::kRedoEdit);
    EXPECT_EQ(view->PageCount(), 2);
}

TEST_F(EditCommandsTest, ResizeOverlapAndCropUnitsFromTheirDialogs) {
    namespace T = Testing::PdfEdit;
    const std::filesystem::path file = folder / "three.pdf";
    Testing::WriteNumberedPdf(file, 3);
    C_PDF_View* view = Open(file);
    ASSERT_NE(view, nullptr);
    for (const std::uint32_t id : {Command::kResizePages, Command::kOverlapPages,
                                   Command::kExtractPdf, Command::kMergePdf}) {
        EXPECT_TRUE(Enabled(id)) << id;
    }
    const auto mediaBox = [&](std::size_t index) {
        const JSON json = T::QpdfJson(view->Doc().CurrentFile());
        return T::NumbersOf(json, T::Get(T::PageDictionary(json, index), "/MediaBox"));
    };

    // A4 for page 2, the paper chosen by name (the combo shows names in upper case).
    Run(Command::kResizePages, [](QDialog& dialog) {
        auto* paper = dialog.findChild<QComboBox*>(QStringLiteral("ctl1740"));
        EXPECT_EQ(paper->currentText(), QStringLiteral("LETTER"));
        EXPECT_EQ(paper->count(), 37);
        paper->setCurrentIndex(paper->findText(QStringLiteral("A4")));
        auto& resize = static_cast<CDlgResize&>(dialog);
        resize.SetRangeMode(PageRangeMode::FromTo);
        resize.SetFromTo(2, 2);
        Shot(dialog, "resize-dialog");
        dialog.accept();
    });
    EXPECT_EQ(mediaBox(1), (std::vector<double>{0, 0, 595, 842}));
    EXPECT_EQ(mediaBox(0), (std::vector<double>{0, 0, 612, 792}));
    // A custom size in inches, portrait from a landscape entry: 600 x 800 points.
    Run(Command::kResizePages, [](QDialog& dialog) {
        auto& resize = static_cast<CDlgResize&>(dialog);
        resize.SetUnit(2);
        resize.SetCustomSize(800.0 / 72, 600.0 / 72);
        resize.SetOrientation(1);
        resize.SetRangeMode(PageRangeMode::CurrentPage);
        dialog.accept();
    });
    EXPECT_NEAR(mediaBox(0)[2], 600, 0.5);
    EXPECT_NEAR(mediaBox(0)[3], 800, 0.5);
    EXPECT_EQ(MeasureUnit(), 2);

    // The crop dialog opens in the unit last chosen: the right edge of a 600-point page shows
    // 8.33 inches; in points again, 600.
    Run(Command::kCropPages, [](QDialog& dialog) {
        auto* right = dialog.findChild<QDoubleSpinBox*>(QStringLiteral("ctl1750"));
        EXPECT_NEAR(right->value(), 8.33, 0.01);
        auto& crop = static_cast<CDlgCrop&>(dialog);
        crop.SetUnit(0);
        EXPECT_NEAR(right->value(), 600, 0.5);
        crop.SetUnit(2);
        Shot(dialog, "crop-dialog-inch");
        dialog.reject();
    });
    SetMeasureUnit(0);
    view->GoToPage(3);
    Run(Command::kCropPages, [](QDialog& dialog) {
        auto& crop = static_cast<CDlgCrop&>(dialog);
        auto* right = dialog.findChild<QDoubleSpinBox*>(QStringLiteral("ctl1750"));
        EXPECT_DOUBLE_EQ(right->value(), 612); // the current page's size
        crop.SetMargins({0, 0, 300, 400, false});
        crop.SetUnit(2);
        EXPECT_NEAR(right->value(), 300.0 / 72, 0.01);
        crop.ResetDefault();
        EXPECT_DOUBLE_EQ(right->value(), 8.5);
        dialog.accept();
    });
    // The crop of page 3 is its whole letter page, entered in inches.
    const Testing::ProgramRun box = Testing::RunProgram(
        {"pdfinfo", "-box", "-f", "3", "-l", "3", view->Doc().CurrentFile().string()});
    EXPECT_NE(box.out.find("CropBox:       0.00     0.00   612.00   792.00"), std::string::npos)
        << box.out;
    SetMeasureUnit(0);

    // Page 1 of another file over page 3, darkness 50.
    const std::filesystem::path source = folder / "stamp.pdf";
    T::WritePagesPdf(source, 2, 200, 100);
    Run(Command::kOverlapPages, [&](QDialog& dialog) {
        auto& overlap = static_cast<CDlgOverlap&>(dialog);
        overlap.SetRangeMode(PageRangeMode::FromTo);
        overlap.SetFromTo(3, 3);
        overlap.SetSource({source, 2, 50, false});
        Shot(dialog, "overlap-dialog");
        dialog.accept();
    });
    EXPECT_EQ(view->PageCount(), 3);
    EXPECT_NE(T::PdfText(view->Doc().CurrentFile(), 3, 3).find("Page 2"), std::string::npos);
    EXPECT_TRUE(T::QpdfCheckPasses(view->Doc().CurrentFile()));
    // Ten edits back to the file as opened.
    while (Enabled(Command::kUndoEdit)) {
        Run(Command::kUndoEdit);
    }
    EXPECT_EQ(mediaBox(1), (std::vector<double>{0, 0, 612, 792}));
}

} // namespace
} // namespace Vantrel::QST
