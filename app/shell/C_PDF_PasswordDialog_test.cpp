/*
 * Tests the password question from the dialog up to the PDF reader, with nobody at the keyboard.
 * Answers are queued in a modal responder before the call that opens a dialog, because that call
 * returns only once the dialog has ended. The responder also records the dialogs it met, which
 * lets the tests check their texts and number.
 */
#include "app/shell/C_PDF_PasswordDialog.h"

#include "pdf/reader/C_PDF_Exception.h"
#include "pdf/reader/C_PDF_Reader.h"
#include "pdf/reader/C_PDF_SecurityHandler.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/testing/QtTestApplication.h"
#include "tests/fixtures/PdfBuilder.h"
#include "tests/fixtures/RunProgram.h"
#include "tests/fixtures/TempDir.h"

#include <QLineEdit>

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace Vantrel::QST {
namespace {

class CPDFPasswordDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Testing::EnsureQtApplication();
        Ui::SetModalResponder(&responder);
    }
    // The responder is a member of the fixture, so it is unregistered before it is destroyed.
    void TearDown() override { Ui::SetModalResponder(nullptr); }
    Ui::ModalResponder responder;
    C_QST_PasswordPrompt prompt;
};

TEST_F(CPDFPasswordDialogTest, ThePromptAsksThroughTheDialog) {
    responder.Answer("s3cret");
    EXPECT_EQ(prompt.AskPassword(), std::optional<std::string>("s3cret"));
    ASSERT_EQ(responder.Seen().size(), 1u);
    const Ui::SeenDialog& seen = responder.Seen().front();
    EXPECT_EQ(seen.title, "Password");
    EXPECT_EQ(seen.buttons, QStringList{"&OK"});
    EXPECT_TRUE(seen.texts.contains("The document is password protected"));
    EXPECT_TRUE(seen.texts.contains("Enter password:"));
    // Closing the dialog (it has no Cancel button) is the cancel answer.
    responder.Answer("close");
    // No value means cancelled, which differs from OK on an empty field: that gives an empty
    // string.
    EXPECT_EQ(prompt.AskPassword(), std::nullopt);
}

TEST_F(CPDFPasswordDialogTest, TheTypedTextIsTakenOutOfTheField) {
    // The dialog is never run here; TakePassword needs only the field.
    C_PDF_PasswordDialog dialog(nullptr);
    auto* edit = dialog.findChild<QLineEdit*>("ctl1034");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
    edit->setText("h\u00f4tel");
    // The letter U+00F4 becomes the two bytes C3 B4.
    EXPECT_EQ(dialog.TakePassword(), "h\xC3\xB4tel");
    EXPECT_TRUE(edit->text().isEmpty());
}

// The reader asks again after a wrong password and opens with the right one.
TEST_F(CPDFPasswordDialogTest, TheReaderOpensAnEncryptedDocumentThroughThePrompt) {
    if (!Testing::PeerAvailable("qpdf")) {
        GTEST_SKIP() << "qpdf makes the encrypted fixture";
    }
    Testing::TempDir dir;
    Testing::PdfBuilder::OnePageText("Secret text").WriteTo(dir / "plain.pdf");
    // "user" is the password that opens the file and "owner" the separate owner password. With
    // 128-bit keys and AES off, qpdf encrypts with RC4, hence the switch that allows weak
    // cryptography.
    const Testing::ProgramRun encrypt = Testing::RunProgram(
        {"qpdf", "--allow-weak-crypto", "--encrypt", "user", "owner", "128", "--use-aes=n", "--",
         (dir / "plain.pdf").string(), (dir / "encrypted.pdf").string()});
    ASSERT_EQ(encrypt.exitCode, 0) << encrypt.err;
    std::ifstream file(dir / "encrypted.pdf", std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                    std::istreambuf_iterator<char>());

    // Answers are used in order, so the first question gets "wrong" and the second "user", which
    // accounts for the two dialogs counted below.
    responder.Answer("wrong");
    responder.Answer("user");
    S_PDF_PasswordOptions options;
    options.prompt = &prompt;
    EXPECT_NE(C_PDF_Reader::OpenMemory(bytes, options), nullptr);
    EXPECT_EQ(responder.Seen().size(), 2u);

    responder.Answer("close");
    S_PDF_PasswordOptions cancelled;
    cancelled.prompt = &prompt;
    try {
        (void)C_PDF_Reader::OpenMemory(bytes, cancelled);
        // Without this line the test would pass when nothing is thrown.
        ADD_FAILURE() << "a cancelled prompt must not open the document";
    } catch (const C_PDF_Exception& error) {
        // The code tells a cancelled question apart from other reasons for failing to open.
        EXPECT_EQ(error.Code(), C_PDF_Exception::kPasswordNotGiven);
    }
}

} // namespace
} // namespace Vantrel::QST
