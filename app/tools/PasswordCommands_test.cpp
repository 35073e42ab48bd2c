/*
 * Drives the Set Password and Remove Password commands through their dialogs and judges the
 * resulting files with the external qpdf program, which these tests need. The first test encrypts
 * a plain file and checks that the encryption appears in saved files but not in the working
 * snapshots. The second opens a file that already has an owner password and checks that an empty
 * password is refused and the owner one accepted.
 */
#include "app/shell/ShellCommands.h"
#include "app/tools/CDlgSecurity.h"
#include "app/tools/ToolCommandsFixture.h"
#include "app/view/C_DocumentSnapshots.h"
#include "app/view/C_PDF_Doc.h"
#include "app/view/C_PDF_View.h"
#include "tests/fixtures/RunProgram.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace Vantrel::QST {
namespace {

// Joins standard output and error and drops the exit code, because a refusal by qpdf is one of the
// results the tests look for. An empty password leaves the option out, so qpdf runs as if none
// were known.
std::string ShowEncryption(const std::filesystem::path& file, const std::string& password = {}) {
    std::vector<std::string> arguments{"qpdf", "--show-encryption"};
    if (!password.empty()) {
        arguments.push_back("--password=" + password);
    }
    arguments.push_back(file.string());
    const Testing::ProgramRun run = Testing::RunProgram(arguments);
    return run.out + run.err;
}

// Finds the field by its object name, so id 1844 looks for ctl1844. A failed ASSERT needs the void
// return type and leaves this helper only; the calling test goes on.
void Type(QDialog& dialog, int id, const QString& text) {
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("ctl%1").arg(id));
    ASSERT_NE(edit, nullptr);
    edit->setText(text);
}

TEST_F(ToolCommandsTest, SetPasswordEncryptsTheSavedFileOnly) {
    const std::filesystem::path file = folder / "plain.pdf";
    Testing::WriteNumberedPdf(file, 3);
    C_PDF_View* view = Open(file);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(Enabled(Command::kSetPassword));
    EXPECT_FALSE(Enabled(Command::kRemovePassword));
    AnswerMessages(QStringLiteral("ok"), QStringLiteral("Set Password"));

    Run(Command::kSetPassword, [this](QDialog& dialog) {
        Shot(dialog, "set-password-dialog");
        // Equal passwords are refused and the dialog stays open.
        Type(dialog, 1962, QStringLiteral("same"));
        Type(dialog, 1844, QStringLiteral("same"));
        dialog.accept();
        Settle(60);
        EXPECT_TRUE(dialog.isVisible());
        // The advanced boxes are disabled at 40 bits; their values still count.
        dialog.findChild<QCheckBox*>(QStringLiteral("ctl1850"))->setChecked(true);
        dialog.findChild<QComboBox*>(QStringLiteral("ctl1845"))->setCurrentIndex(0);
        EXPECT_FALSE(dialog.findChild<QCheckBox*>(QStringLiteral("ctl1850"))->isEnabled());
        dialog.findChild<QComboBox*>(QStringLiteral("ctl1845"))->setCurrentIndex(1);
        dialog.findChild<QCheckBox*>(QStringLiteral("ctl1846"))->setChecked(false);
        // 1844 is the master password field and 1962 the user one; the qpdf runs below confirm
        // which is which. They must differ, as the refused attempt above shows.
        Type(dialog, 1844, QStringLiteral("m1"));
        Type(dialog, 1962, QStringLiteral("u1"));
        dialog.accept();
    });
    EXPECT_NE(LastDialogText().find("Set password successful!"), std::string::npos);
    C_PDF_Doc& doc = view->Doc();
    EXPECT_FALSE(doc.EncryptionText().empty());
    EXPECT_TRUE(doc.UserPasswordSet());
    EXPECT_TRUE(doc.MasterPasswordSet());
    EXPECT_TRUE(doc.IsModified());
    // SetPassword pins the history, so there is no step back to a state from before the
    // encryption.
    EXPECT_FALSE(doc.Snapshots()->CanUndo());
    EXPECT_FALSE(Enabled(Command::kSetPassword));
    EXPECT_TRUE(Enabled(Command::kRemovePassword));
    // The snapshots stay unencrypted in the private folder; the saved file is encrypted.
    EXPECT_NE(ShowEncryption(doc.CurrentFile()).find("File is not encrypted"), std::string::npos);
    const std::filesystem::path saved = folder / "locked.pdf";
    ASSERT_TRUE(doc.OnSaveDocument(saved));
    // The file has a user password, so qpdf cannot open it without one.
    EXPECT_NE(ShowEncryption(saved).find("Incorrect password"), std::string::npos);
    const std::string owner = ShowEncryption(saved, "m1");
    // Revision 3 of the PDF standard security handler allows 128-bit keys; it comes from the
    // list's second entry, chosen above, not from the 40-bit one.
    EXPECT_NE(owner.find("R = 3"), std::string::npos) << owner;
    EXPECT_NE(owner.find("Supplied password is owner password"), std::string::npos) << owner;
    EXPECT_NE(owner.find("print high resolution: not allowed"), std::string::npos) << owner;
    EXPECT_EQ(ShowEncryption(saved, "u1").find("Incorrect password"), std::string::npos);
    // A save after the next edit is still encrypted; the snapshot is not.
    ASSERT_TRUE(doc.ReloadDocumentAfterEdit());
    EXPECT_NE(ShowEncryption(doc.CurrentFile()).find("File is not encrypted"), std::string::npos);
    // Writes over the earlier file, so what qpdf reads next comes from this save. It shows that
    // the document still holds the encryption after a new snapshot.
    ASSERT_TRUE(doc.OnSaveDocument(saved));
    EXPECT_NE(ShowEncryption(saved, "m1").find("R = 3"), std::string::npos);
}

TEST_F(ToolCommandsTest, RemovePasswordOfARestrictedFileAsksForTheMasterPassword) {
    const std::filesystem::path plain = folder / "plain.pdf";
    const std::filesystem::path file = folder / "restricted.pdf";
    Testing::WriteNumberedPdf(plain, 2);
    // Makes a file with an empty user password, a set owner password and a 128-bit key, for which
    // qpdf wants the weak crypto option. Exit code 0 rules out warnings as well, since qpdf
    // returns 3 for those.
    ASSERT_EQ(Testing::RunProgram({"qpdf", "--allow-weak-crypto", "--encrypt", "", "owner!", "128",
                                   "--modify=none", "--", plain.string(), file.string()})
                  .exitCode,
              0);
    // Opened without a password: the user password is empty, the master one is not.
    C_PDF_View* view = Open(file);
    ASSERT_NE(view, nullptr);
    C_PDF_Doc& doc = view->Doc();
    EXPECT_FALSE(doc.EncryptionText().empty());
    EXPECT_FALSE(doc.UserPasswordSet());
    EXPECT_TRUE(doc.MasterPasswordSet());
    EXPECT_FALSE(Enabled(Command::kSetPassword));
    // Saving keeps the file's encryption.
    const std::filesystem::path copy = folder / "copy.pdf";
    ASSERT_TRUE(doc.OnSaveDocument(copy));
    // This is how qpdf reports the --modify=none given above, so the restrictions were carried
    // over together with the encryption.
    EXPECT_NE(ShowEncryption(copy).find("modify other: not allowed"), std::string::npos)
        << ShowEncryption(copy);
    AnswerMessages(QStringLiteral("ok"), QStringLiteral("Remove Password"));

    // The user password (empty, and so known) is not enough.
    Run(Command::kRemovePassword, [](QDialog& dialog) {
        Shot(dialog, "remove-password-dialog");
        // The document has a master password, so the dialog asks for that one and disables the
        // user field.
        EXPECT_FALSE(dialog.findChild<QLineEdit*>(QStringLiteral("ctl1962"))->isEnabled());
        EXPECT_TRUE(dialog.findChild<QLineEdit*>(QStringLiteral("ctl1844"))->isEnabled());
        Type(dialog, 1844, QString());
        dialog.accept();
    });
    EXPECT_NE(LastDialogText().find("Master password is not correct!"), std::string::npos);
    // The failed attempt must leave the encryption in place, or the next run would have nothing to
    // remove.
    EXPECT_FALSE(doc.EncryptionText().empty());
    Run(Command::kRemovePassword, [](QDialog& dialog) {
        Type(dialog, 1844, QStringLiteral("owner!"));
        dialog.accept();
    });
    EXPECT_NE(LastDialogText().find("Remove password successful!"), std::string::npos);
    EXPECT_TRUE(doc.EncryptionText().empty());
    EXPECT_FALSE(doc.MasterPasswordSet());
    EXPECT_TRUE(doc.IsModified());
    // Replaces the encrypted copy saved earlier, so a missing encryption can come only from this
    // save.
    ASSERT_TRUE(doc.OnSaveDocument(copy));
    EXPECT_NE(ShowEncryption(copy).find("File is not encrypted"), std::string::npos);
    // Both pages are still there after the reload that follows the removal.
    EXPECT_EQ(view->PageCount(), 2);
}

} // namespace
} // namespace Vantrel::QST
