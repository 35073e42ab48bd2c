// The creation front end's Qt dialogs on Qt's offscreen platform.
#include "frontend/creator/ui/CQtCreatorUi.h"
#include "frontend/creator/ui/CSplashWnd.h"
#include "frontend/options/COptions.h"
#include "frontend/options/IOptions.h"
#include "frontend/options/dialogs/COptionsDlg.h"
#include "frontend/options/dialogs/CPageDlg.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/testing/QtTestApplication.h"
#include "tests/fixtures/TempDir.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

#include <functional>
#include <gtest/gtest.h>

namespace Vantrel::TRN {
namespace {

// Lets a unique_ptr hand the options back to the library that created them instead of calling
// delete.
struct OptionsDeleter {
    void operator()(KRD::IOptions* options) const { (void)ZV_KRD2_DeleteOptionsInstance(options); }
};

// Runs `steps` on the modal dialog that opens next.
void OnNextModal(std::function<void(QWidget&)> steps) {
    // The zero timer fires only when an event loop runs, which is the one the modal dialog starts.
    // So this must be called before the dialog is opened. The lambda holds its own copy of the
    // steps, because the function has returned by then.
    QTimer::singleShot(0, [steps] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        steps(*modal);
    });
}

// Installs a responder that answers modal dialogs by script. A test either queues an answer with
// Answer() or works on the open dialog through OnNextModal.
class CreatorUiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Testing::EnsureQtApplication();
        Ui::SetModalResponder(&responder);
        KRD::IOptions* raw = nullptr;
        ASSERT_EQ(ZV_KRD2_CreateOptionsInstance(&raw).code, 0);
        options.reset(raw);
    }
    // The responder is a member of the fixture, so the global pointer to it is cleared before the
    // member is destroyed.
    void TearDown() override { Ui::SetModalResponder(nullptr); }

    Ui::ModalResponder responder;
    CQtCreatorUi ui;
    std::unique_ptr<KRD::IOptions, OptionsDeleter> options;
    COptions settings;
};

// Accepting the untouched dialog means Overwrite, so that is the preselected choice. The third
// call has no queued answer; the steps select the other radio button before accepting, which gives
// NewName.
TEST_F(CreatorUiTest, ReplaceConfirmationOffersOverwriteFirst) {
    responder.Answer("ok");
    EXPECT_EQ(ui.ConfirmReplace(nullptr, u"/tmp/a.pdf"), ReplaceChoice::Overwrite);
    EXPECT_EQ(responder.Seen().back().title, "Confirmation");
    EXPECT_TRUE(responder.Seen().back().texts.contains("/tmp/a.pdf"));
    responder.Answer("cancel");
    EXPECT_EQ(ui.ConfirmReplace(nullptr, u"/tmp/a.pdf"), ReplaceChoice::Cancel);
    OnNextModal([](QWidget& dialog) {
        dialog.findChild<QRadioButton*>("ctl10001")->click();
        static_cast<QDialog&>(dialog).accept();
    });
    EXPECT_EQ(ui.ConfirmReplace(nullptr, u"/tmp/a.pdf"), ReplaceChoice::NewName);
}

TEST_F(CreatorUiTest, SaveDialogReturnsTheChoiceAndKeepsTheViewerSwitch) {
    Testing::TempDir dir;
    std::u16string path = (dir.Path() / "Report.pdf").u16string();
    const std::u16string chosen = (dir.Path() / "Chosen.pdf").u16string();
    responder.Answer(QString::fromStdU16String(chosen));
    ASSERT_EQ(ui.ShowSaveAsDialog(nullptr, path, *options, settings).code, kNoError);
    EXPECT_EQ(path, chosen);
    EXPECT_EQ(responder.Seen().back().title, "Create Adobe PDF file as");

    // The box is ticked and the dialog then rejected. The switch still reaches the settings, while
    // the path keeps the value from the first call.
    OnNextModal([](QWidget& dialog) {
        auto* open = dialog.findChild<QCheckBox*>("ctl11022");
        ASSERT_NE(open, nullptr);
        EXPECT_FALSE(open->isChecked());
        open->click();
        static_cast<QDialog&>(dialog).reject();
    });
    EXPECT_EQ(ui.ShowSaveAsDialog(nullptr, path, *options, settings).code, kAbortedByCaller);
    EXPECT_TRUE(settings.GetOpenResultInViewer());
    EXPECT_EQ(path, chosen);
}

TEST_F(CreatorUiTest, SaveDialogOptionsEditTheJobsOptions) {
    std::u16string path = u"/tmp/Report.pdf";
    QStringList tabs;
    // The steps nest. The inner ones are queued before the click, because the click opens the
    // options dialog and returns only when OnOk has closed it. After that the save dialog is
    // rejected.
    OnNextModal([&](QWidget& save) {
        OnNextModal([&](QWidget& modal) { // the creation options over the job's options
            auto& dialog = static_cast<COptionsDlg&>(modal);
            for (int i = 0; i < dialog.Tabs().count(); ++i) {
                tabs << dialog.Tabs().tabText(i);
            }
            auto* size = dialog.Page()->findChild<QComboBox*>("ctl11042");
            // The combo box works with indexes, so the page size id 205 is translated first.
            // setCurrentIndex does not emit activated(), which Qt sends only for a user's choice,
            // so the test emits it itself.
            const int a5 = *PageSizeIndexOf(205);
            size->setCurrentIndex(a5);
            emit size->activated(a5);
            dialog.OnOk();
        });
        save.findChild<QPushButton*>("ctl11021")->click();
        static_cast<QDialog&>(save).reject();
    });
    EXPECT_EQ(ui.ShowSaveAsDialog(nullptr, path, *options, settings).code, kAbortedByCaller);
    EXPECT_EQ(tabs, (QStringList{"General", "Security", "Compression", "Colors", "Fonts", "Page",
                                 "View", "Watermark"}));
    // The edits were accepted in the inner dialog and stay in the job's options although the save
    // dialog was cancelled.
    EXPECT_EQ(options->GetPageSize(), 205);
    EXPECT_EQ(options->GetPageWidth(), 148);
}

TEST_F(CreatorUiTest, SplashRepaintsOnlyChangesAndCannotBeClosed) {
    auto splash = ui.ShowSplash(nullptr);
    ASSERT_NE(splash, nullptr);
    auto& window = static_cast<CSplashWnd&>(*splash);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.cursor().shape(), Qt::WaitCursor);
    // The window may already have painted while it was shown, so the test counts from here. No
    // events are processed between the calls below, so each counted paint must have happened
    // inside SetText: the repeated text adds one paint, not two.
    const int before = window.PaintCount();
    splash->SetText(u"Creating PDF file...");
    splash->SetText(u"Creating PDF file...");
    EXPECT_EQ(window.PaintCount(), before + 1);
    EXPECT_EQ(window.Text(), "Creating PDF file...");
    splash->SetText(u"");
    EXPECT_EQ(window.PaintCount(), before + 2);
    window.close();
    EXPECT_TRUE(window.isVisible());
    // Repeated calls give the same object, and it is the Qt one because SetUp made sure of a
    // QApplication.
    EXPECT_EQ(&CreatorUiForProcess(), &CreatorUiForProcess());
    EXPECT_NE(dynamic_cast<CQtCreatorUi*>(&CreatorUiForProcess()), nullptr);
}

} // namespace
} // namespace Vantrel::TRN
