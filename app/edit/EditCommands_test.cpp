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
#include "app/view/ViewerDocuments.h"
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
    EXPECT_EQ(FooterCount(), QStringLiteral("  / 2"));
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
    EXPECT_EQ(FooterCount(), QStringLiteral("  / 4"));
    Run(Command::kRedoEdit);
    EXPECT_EQ(view->PageCount(), 2);
    EXPECT_EQ(FooterCount(), QStringLiteral("  / 2"));

    // Save writes the shown state back over the file it was opened from, through a file
    // beside it: nothing else is left in the folder, and Undo still works after it.
    const auto entries = [&] {
        return std::distance(std::filesystem::directory_iterator(folder.Path()),
                             std::filesystem::directory_iterator());
    };
    const auto before = entries();
    Run(Command::kSavePdf);
    EXPECT_FALSE(Enabled(Command::kSavePdf));
    EXPECT_TRUE(Testing::PdfEdit::QpdfCheckPasses(file));
    EXPECT_EQ(Testing::PdfEdit::ArraySize(
                  Testing::PdfEdit::Get(Testing::PdfEdit::QpdfJson(file), "pages")),
              2u);
    EXPECT_NE(Testing::PdfEdit::PdfText(file, 2, 2).find("Page 4"), std::string::npos);
    EXPECT_EQ(entries(), before);
    EXPECT_EQ(view->Doc().Title(), QStringLiteral("four.pdf"));
    Run(Command::kUndoEdit);
    EXPECT_EQ(view->PageCount(), 4);
    EXPECT_TRUE(Enabled(Command::kSavePdf));
}

// A protected PDF opened without its owner password and without the right to modify: its
// pages cannot be edited (the commands are disabled and refuse when sent); Save As stays. The
// same file with the right granted edits as any other.
TEST_F(EditCommandsTest, AProtectedPdfWithoutTheRightToModifyIsNotEdited) {
    const std::filesystem::path plain = folder / "plain.pdf";
    Testing::WriteNumberedPdf(plain, 3);
    const std::uint32_t edits[] = {
        Command::kInsertPages, Command::kDeletePages,  Command::kRotatePages, Command::kCropPages,
        Command::kResizePages, Command::kOverlapPages, Command::kExtractPdf,  Command::kMergePdf};
    struct Protection {
        const char* name;
        const char* modify;
        bool editable;
    } protections[] = {{"locked.pdf", "--modify=none", false}, {"open.pdf", "--modify=all", true}};
    for (const Protection& protection : protections) {
        const std::filesystem::path file = folder / protection.name;
        const Testing::ProgramRun made = Testing::RunProgram(
            {"qpdf", "--allow-weak-crypto", "--encrypt", "", "owner", "128", "--use-aes=n",
             protection.modify, "--", plain.string(), file.string()});
        ASSERT_EQ(made.exitCode, 0) << made.err;
        C_PDF_View* view = Open(file);
        ASSERT_NE(view, nullptr);
        for (const std::uint32_t id : edits) {
            EXPECT_EQ(Enabled(id), protection.editable) << protection.name << " " << id;
        }
        EXPECT_TRUE(Enabled(Command::kSavePdfAs)) << protection.name;
        if (!protection.editable) {
            // Sent anyway (as a key would): nothing opens and nothing changes.
            Run(Command::kDeletePages);
            EXPECT_EQ(responder.OpenDialog(), nullptr);
            EXPECT_FALSE(Enabled(Command::kUndoEdit));
            continue;
        }
        Run(Command::kRotatePages, [](QDialog& dialog) { dialog.accept(); });
        EXPECT_TRUE(Enabled(Command::kUndoEdit));
        // Pages extracted into a new window are saved with the same encryption.
        const std::u16string encryption = view->Doc().EncryptionText();
        EXPECT_FALSE(encryption.empty());
        Run(Command::kExtractPdf, [](QDialog& dialog) { dialog.accept(); });
        C_PDF_View* extracted = ActivePdfView();
        ASSERT_NE(extracted, view);
        EXPECT_EQ(extracted->Doc().EncryptionText(), encryption);
    }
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
