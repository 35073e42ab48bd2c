#include "app/edit/EditCommands.h"

#include "app/edit/CDlgCrop.h"
#include "app/edit/CDlgRotate.h"
#include "app/shell/C_Drovel_FooterBar.h"
#include "app/shell/C_QST_Frame.h"
#include "app/shell/ShellCommands.h"
#include "app/view/C_DocumentSnapshots.h"
#include "app/view/C_PDF_Doc.h"
#include "app/view/C_PDF_View.h"
#include "app/view/testing/ViewerFixture.h"
#include "tests/fixtures/RunProgram.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <cstdlib>
#include <functional>

namespace Vantrel::QST {
namespace {

// Saves a picture of the widget into $QST_EDIT_SHOTS when it is set (for looking at).
void Shot(QWidget& widget, const char* name) {
    if (const char* folder = std::getenv("QST_EDIT_SHOTS")) {
        widget.grab().save(QString::fromUtf8(folder) + "/" + name + ".png", "PNG");
    }
}

class EditCommandsTest : public Testing::ViewerTest {
  protected:
    void SetUp() override {
        ViewerTest::SetUp();
        InstallEditCommands(*application);
    }
    // Sends the command; `inDialog` runs on the dialog it opens, which it accepts or rejects.
    void Run(std::uint32_t id, const std::function<void(QDialog&)>& inDialog = {}) {
        if (inDialog) {
            QTimer::singleShot(0, [this, inDialog] {
                QDialog* dialog = responder.OpenDialog();
                ASSERT_NE(dialog, nullptr);
                inDialog(*dialog);
            });
        }
        ASSERT_TRUE(application->Frame()->Router().Send(id));
        Settle(10);
    }
    [[nodiscard]] bool Enabled(std::uint32_t id) const {
        return application->Frame()->Router().Query(id).Enabled();
    }
    [[nodiscard]] QString FooterCount() const {
        return application->Frame()->Footer().findChild<QLabel*>() != nullptr
                   ? application->Frame()->Footer().findChild<QLabel*>()->text()
                   : QString();
    }
};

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

} // namespace
} // namespace Vantrel::QST
