// The options dialog frame, its General and Security pages and the security wizard, driven on
// Qt's offscreen platform.
#include "frontend/options/dialogs/OptionsDialogs.h"

#include "common/RecordingMessageListener.h"
#include "frontend/options/COptions.h"
#include "frontend/options/IOptions.h"
#include "frontend/options/dialogs/CGeneralDlg.h"
#include "frontend/options/dialogs/COptionsDlg.h"
#include "frontend/options/dialogs/CSecurityDlg.h"
#include "frontend/options/dialogs/CSecurityWizard.h"
#include "frontend/options/dialogs/testing/DialogTesting.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/testing/QtTestApplication.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/fixtures/TempDir.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <functional>
#include <gtest/gtest.h>

namespace Vantrel::TRN {
namespace {

using namespace DialogTesting;

QStringList TabTitles(const QTabWidget& tabs) {
    QStringList titles;
    for (int i = 0; i < tabs.count(); ++i) {
        titles << tabs.tabText(i);
    }
    return titles;
}

// Member order matters: the registry variable takes its path from dir, and the listener is
// installed on boxes, so dir and boxes must be built first and destroyed last.
class OptionsDialogsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Testing::EnsureQtApplication();
        Ui::SetModalResponder(&responder);
    }
    // The responder is a member of the fixture, so the global pointer to it is cleared before the
    // fixture is destroyed.
    void TearDown() override { Ui::SetModalResponder(nullptr); }

    Testing::TempDir dir;
    Testing::ScopedEnv registry{"QST_REGISTRY_DIR", (dir.Path() / "reg").string()};
    Common::RecordingMessageListener boxes;
    Common::ScopedMessageListener installed{boxes};
    Ui::ModalResponder responder;
    OptionsPtr options = MakeOptions();
    COptions settings;
};

TEST_F(OptionsDialogsTest, LengthsInEachUnit) {
    CGeneralDlg page;
    const struct {
        int unit;
        const char* shown;
        const char* typed;
        double mm;
    } cases[] = {{0, "8.27", "1", 25.4}, {1, "210.0", "12.5", 12.5}, {2, "595", "72pt", 25.4}};
    for (const auto& c : cases) {
        page.SetUnits(c.unit);
        EXPECT_EQ(page.FormatLength(210), c.shown);
        EXPECT_DOUBLE_EQ(page.ParseLength(c.typed), c.mm);
    }
    // Text without a number reads as 0 and raises no error.
    EXPECT_EQ(page.ParseLength(""), 0);
    EXPECT_EQ(page.ParseLength("abc"), 0);
}

TEST_F(OptionsDialogsTest, MaskChoosesThePagesAndCancelRestoresTheLastApply) {
    // The last hex digit 9 leaves bits 1 and 2 clear, and the E leaves bit 16 clear, so Security,
    // Page and Output are missing.
    EXPECT_EQ(TabTitles(COptionsDlg(options.get(), &settings, 0xFFFEFFF9, nullptr).Tabs()),
              (QStringList{"General", "Compression", "Colors", "Fonts", "Word/Excel", "View",
                           "Watermark"}));
    // With all ten pages chosen, the tabs still follow the dialog's own order, which is not the
    // order of the mask bits.
    EXPECT_EQ(
        TabTitles(COptionsDlg(options.get(), &settings, 0x1FF | kOutputPageBit, nullptr).Tabs()),
        (QStringList{"General", "Security", "Compression", "Colors", "Fonts", "Word/Excel", "Page",
                     "View", "Watermark", "Output"}));
    // 0x200 is bit 9, which stands for no page, so the tab widget stays empty.
    EXPECT_TRUE(TabTitles(COptionsDlg(options.get(), &settings, 0x200, nullptr).Tabs()).isEmpty());
    // This mask clears bits 8 and 16, so Word/Excel and Output are left out while Security and
    // Page come back.
    COptionsDlg dialog(options.get(), &settings, 0xFFFEFEFF, nullptr);
    EXPECT_EQ(TabTitles(dialog.Tabs()), (QStringList{"General", "Security", "Compression", "Colors",
                                                     "Fonts", "Page", "View", "Watermark"}));
    EXPECT_EQ(dialog.windowTitle(), "Creation Options");

    auto* title = Control<QLineEdit>(*dialog.General(), 11013);
    Type(*title, "First");
    dialog.OnApply();
    Type(*title, "Second");
    EXPECT_EQ(options->GetTitle(), u"Second"); // stored at once
    // The second Apply moves the point that Cancel returns to: "Third" is dropped and "Second"
    // stays, not "First" or the title from before the dialog.
    dialog.OnApply();
    Type(*title, "Third");
    dialog.OnCancel();
    EXPECT_EQ(options->GetTitle(), u"Second");

    // The object form refuses what it cannot edit.
    EXPECT_EQ(ShowOptionsDialog(nullptr, nullptr, 1, nullptr).code, kUnknownError);
    // Settings without options pass the first check of ShowOptionsDialog, so this refusal comes
    // from further in. The next call is refused because mask 0 chooses no page.
    EXPECT_EQ(ShowOptionsDialog(nullptr, &settings, 1, nullptr).code, kUnknownError);
    EXPECT_EQ(ShowOptionsDialog(options.get(), &settings, 0, nullptr).code, kUnknownError);
    // Each of the three refusals showed exactly one box.
    EXPECT_EQ(boxes.Entries().size(), 3u);
    // Cancel is code 5, OK code 0.
    responder.Answer("cancel");
    // Mask 3 opens General and Security. The answer has to be set before the call, which does not
    // return until the dialog has closed.
    EXPECT_EQ(ShowOptionsDialog(options.get(), &settings, 3, nullptr).code, kSkipped);
    responder.Answer("ok");
    EXPECT_EQ(ShowOptionsDialog(options.get(), &settings, 3, nullptr).code, kNoError);
}

// Edits the options through the key form, presses OK and reads the key back with a fresh options
// object, so the checks see what was saved and not what the dialog held in memory.
TEST_F(OptionsDialogsTest, KeyFormSavesDefaultsButNeverPasswords) {
    Common::CWinRegKey key;
    ASSERT_TRUE(key.Create(Platform::HKEY_CURRENT_USER, std::u16string(kOptionsKeyPath), 0,
                           Platform::KEY_ALL_ACCESS));
    const CError result = WhileModal(
        [](QWidget& modal) {
            // The cast relies on the options dialog being the active modal widget when the steps
            // run.
            auto& dialog = static_cast<COptionsDlg&>(modal);
            ASSERT_NE(dialog.Security(), nullptr);
            auto& security = *dialog.Security();
            Control<QCheckBox>(security, 11002)->click();
            // The password and its confirmation match, so the page accepts them. The empty
            // password read back later therefore comes from the saving and not from a mismatch.
            Type(*Control<QLineEdit>(security, 11019), "open-secret");
            Type(*Control<QLineEdit>(security, 11021), "open-secret");
            Type(*Control<QLineEdit>(*dialog.General(), 11009), "Ann");
            // This must come last: it closes the dialog and lets the blocked ShowOptionsDialog
            // call return.
            dialog.OnOk();
        },
        [&] { return ShowOptionsDialog(key, key, 3 | kOutputPageBit, nullptr); });
    EXPECT_EQ(result.code, kNoError);
    EXPECT_TRUE(boxes.Entries().empty());
    auto stored = MakeOptions();
    ASSERT_EQ(stored->Load(key.GetHandle()).code, 0); // something is stored now
    EXPECT_EQ(stored->GetAuthor(), u"Ann");
    EXPECT_EQ(stored->GetSecurePDF(), 1);
    EXPECT_EQ(stored->GetOpenPassword(), u""); // the password stayed in memory
    // The same key was passed for options and settings, so the settings must load from it as well.
    ASSERT_EQ(settings.LoadFromKey(key).code, 0);
}

// Checks the rule from both sides: General refuses a lower level while 128-bit encryption is in
// use, and Security refuses to switch encryption on while the level is too low.
TEST_F(OptionsDialogsTest, GeneralRefusesOldVersionsWith128BitEncryption) {
    CGeneralDlg page;
    ASSERT_EQ(options->SetCompatibilityLevel(2).code, 0);
    ASSERT_EQ(options->SetEncryption128(1).code, 0);
    ASSERT_EQ(options->SetSecurePDF(1).code, 0);
    page.SetOptions(options.get());
    page.LoadFromOptions();
    auto* level = Control<QComboBox>(page, 11005);
    ASSERT_EQ(level->count(), 5);
    EXPECT_EQ(level->itemText(1), "PDF v1.3 (Acrobat 4)");
    // Set ahead of time because the error box is modal and opens inside the emit below, which
    // returns only after the box is answered.
    responder.Answer("ok");
    level->setCurrentIndex(1);
    // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the test
    // emits it by hand.
    emit level->activated(1);
    // The answer is used up, which shows that a box really opened.
    EXPECT_FALSE(responder.HasPendingAnswer());
    ASSERT_FALSE(responder.Seen().empty());
    EXPECT_EQ(responder.Seen().back().title, "Error");
    // The refused choice is undone in both places: the list goes back to entry 2 and the stored
    // level is still 2.
    EXPECT_EQ(level->currentIndex(), 2);
    EXPECT_EQ(options->GetCompatibilityLevel(), 2);
    // Without encryption the same choice is stored; switching encryption on is then refused.
    ASSERT_EQ(options->SetSecurePDF(0).code, 0);
    emit level->activated(1);
    EXPECT_EQ(options->GetCompatibilityLevel(), 1);
    CSecurityDlg security;
    security.SetOptions(options.get());
    security.LoadFromOptions();
    responder.Answer("ok");
    // The level is now 1 and 128-bit encryption is still set, so the click is refused and the
    // check mark is taken back.
    Control<QCheckBox>(security, 11002)->click();
    EXPECT_FALSE(Control<QCheckBox>(security, 11002)->isChecked());
    EXPECT_EQ(options->GetSecurePDF(), 0);
    // Clearing the title and leaving it stores an empty title.
    ASSERT_EQ(options->SetTitle(u"Old").code, 0);
    // Loading puts "Old" into the edit first, so that the next step really clears something.
    page.LoadFromOptions();
    Type(*Control<QLineEdit>(page, 11013), "");
    EXPECT_EQ(options->GetTitle(), u"");
}

// Starts with security on, 128-bit encryption, level 3 and no passwords, then changes one control
// at a time to see which groups follow it.
TEST_F(OptionsDialogsTest, SecurityEnablesGroupsFromTheControls) {
    CSecurityDlg page;
    ASSERT_EQ(options->SetSecurePDF(1).code, 0);
    ASSERT_EQ(options->SetEncryption128(1).code, 0);
    ASSERT_EQ(options->SetCompatibilityLevel(3).code, 0);
    page.SetOptions(options.get());
    page.LoadFromOptions();
    const auto enabled = [&](int id) { return Control<QGroupBox>(page, id)->isEnabled(); };
    EXPECT_TRUE(enabled(11168));
    EXPECT_TRUE(enabled(11169));
    EXPECT_FALSE(enabled(11170));
    EXPECT_FALSE(enabled(11171));
    // Unlike Type, setText alone does not emit editingFinished, so the groups must react to the
    // text change itself, before the edit is left.
    Control<QLineEdit>(page, 11020)->setText("x"); // typing enables at once
    EXPECT_TRUE(enabled(11170));
    EXPECT_TRUE(enabled(11171));
    // Choosing this radio turns 128-bit encryption off, which disables group 11171 even though the
    // password text is still there.
    Control<QRadioButton>(page, 11015)->click();
    EXPECT_EQ(options->GetEncryption128(), 0);
    EXPECT_FALSE(enabled(11171));
    Control<QCheckBox>(page, 11004)->click();
    // Compared with the state of the box itself, so the test does not depend on whether printing
    // is allowed by default.
    EXPECT_EQ(options->GetAllowPrinting(), Control<QCheckBox>(page, 11004)->isChecked() ? 1 : 0);
    // A level outside 0 and 1 checks neither radio.
    ASSERT_EQ(options->SetEncryption128(0).code, 0);
    page.LoadFromOptions();
    EXPECT_TRUE(Control<QRadioButton>(page, 11015)->isChecked());
    EXPECT_FALSE(Control<QRadioButton>(page, 11016)->isChecked());
    // Password edits hide what is typed; a password differing from its confirmation is not
    // stored and keeps the page from closing.
    auto* open = Control<QLineEdit>(page, 11019);
    EXPECT_EQ(open->echoMode(), QLineEdit::Password);
    Type(*open, "abc");
    Type(*Control<QLineEdit>(page, 11021), "abd");
    EXPECT_EQ(options->GetOpenPassword(), u"");
    // Answers the box that PasswordsConfirmed opens about the mismatch; without an answer ready
    // the call would wait on it.
    responder.Answer("ok");
    EXPECT_FALSE(page.PasswordsConfirmed());
    // Correcting only the confirmation is enough to store the password typed earlier.
    Type(*Control<QLineEdit>(page, 11021), "abc");
    EXPECT_EQ(options->GetOpenPassword(), u"abc");
    Type(*Control<QLineEdit>(page, 11020), "x");
    Type(*Control<QLineEdit>(page, 11022), "x");
    EXPECT_TRUE(page.PasswordsConfirmed());
    EXPECT_EQ(options->GetPermissionsPassword(), u"x");
}

TEST_F(OptionsDialogsTest, WizardPagesBackCancelAndFinish) {
    // Security is switched on beforehand, and the wizard's Security page must later show its box
    // checked.
    ASSERT_EQ(options->SetSecurePDF(1).code, 0);
    // Cancel on the first page: code 1 and no box.
    responder.Answer("cancel");
    // A cancelled wizard gives kUnknownError, unlike the options dialog, which gives kSkipped.
    EXPECT_EQ(ShowWizardDialog(options.get(), nullptr).code, kUnknownError);
    EXPECT_TRUE(boxes.Entries().empty());

    // Collects page titles and the box text in the order they appear; they are compared once the
    // wizard has closed.
    std::vector<QString> seen;
    const CError finished = WhileModal(
        [&](QWidget& modal) {
            auto& wizard = static_cast<CSecurityWizard&>(modal);
            const auto visible = [&](QWizard::WizardButton which) {
                return wizard.button(which)->isVisible();
            };
            EXPECT_EQ(wizard.windowTitle(), "Security PDF Wizard");
            EXPECT_TRUE(visible(QWizard::NextButton));
            EXPECT_FALSE(visible(QWizard::BackButton));
            EXPECT_FALSE(visible(QWizard::FinishButton));
            EXPECT_TRUE(visible(QWizard::CancelButton));
            Type(*Control<QLineEdit>(wizard.General(), 11013), "Secured report");
            // Security is the last page, so Finish takes the place of Next there, and Back
            // appears.
            wizard.next();
            seen.push_back(wizard.currentPage()->title());
            EXPECT_TRUE(visible(QWizard::BackButton));
            EXPECT_TRUE(visible(QWizard::FinishButton));
            EXPECT_FALSE(visible(QWizard::NextButton));
            wizard.back();
            seen.push_back(wizard.currentPage()->title());
            wizard.next();
            auto& security = wizard.Security();
            EXPECT_TRUE(Control<QCheckBox>(security, 11002)->isChecked());
            Type(*Control<QLineEdit>(security, 11019), "user-pw");
            Type(*Control<QLineEdit>(security, 11021), "user-typo");
            // Queued before the click on Finish, because that click blocks in the message box's
            // own event loop. The timer fires inside that loop and closes the box.
            QTimer::singleShot(0, [&] { // the box about the differing confirmation
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                // A failed assertion leaves only this lambda, not the whole test.
                ASSERT_NE(box, nullptr);
                seen.push_back(box->text());
                box->accept();
            });
            wizard.button(QWizard::FinishButton)->click();
            // The mismatch kept the wizard open, so the passwords can be corrected and Finish
            // pressed again.
            EXPECT_TRUE(wizard.isVisible());
            Type(*Control<QLineEdit>(security, 11021), "user-pw");
            Type(*Control<QLineEdit>(security, 11020), "owner-pw");
            Type(*Control<QLineEdit>(security, 11022), "owner-pw");
            wizard.button(QWizard::FinishButton)->click();
        },
        [&] { return ShowWizardDialog(options.get(), nullptr); });
    EXPECT_EQ(finished.code, kNoError);
    EXPECT_EQ(seen, (std::vector<QString>{"Security", "General",
                                          "The password and its confirmation differ"}));
    EXPECT_EQ(options->GetTitle(), u"Secured report");
    EXPECT_EQ(options->GetOpenPassword(), u"user-pw");
    EXPECT_EQ(options->GetPermissionsPassword(), u"owner-pw");
    // The mismatch was shown in a QMessageBox, which the error box listener does not record.
    EXPECT_TRUE(boxes.Entries().empty());
    EXPECT_EQ(ShowWizardDialog(nullptr, nullptr).code, kUnknownError);
}

} // namespace
} // namespace Vantrel::TRN
