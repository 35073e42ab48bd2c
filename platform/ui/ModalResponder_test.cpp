/*
 * Runs real dialogs through RunModal with a responder installed for each test, and checks the
 * result, the recorded contents and the paths the file choosers return. Nobody is there to press a
 * button, so each answer has to fit its dialog, or exec would not return.
 */
#include "platform/ui/ModalResponder.h"

#include "platform/ui/FileDialogs.h"
#include "platform/ui/testing/QtTestApplication.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <stdlib.h>

namespace Vantrel::Ui {
namespace {

// A dialog with Yes (result 6), No (7) and a hidden Maybe (8) button and an edit field.
class Question : public QDialog {
  public:
    Question() {
        setWindowTitle("Question");
        new QLabel("Go on?", this);
        edit = new QLineEdit(this);
        // The caption carries an '&' so that matching must ignore it.
        Add("&Yes", 6);
        Add("No", 7);
        Add("Maybe", 8)->hide();
    }
    QPushButton* Add(const char* text, int result) {
        auto* button = new QPushButton(text, this);
        // The numbers 6, 7 and 8 differ from Rejected (0) and Accepted (1), so a result shows
        // whether a button was clicked or the dialog was closed or accepted.
        connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
        return button;
    }
    QLineEdit* edit;
};

class ModalResponderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Qt needs its application object before the first widget is made.
        Testing::EnsureQtApplication();
        SetModalResponder(&responder);
    }
    // Removes the process-wide pointer before the fixture, which holds the responder, is
    // destroyed.
    void TearDown() override { SetModalResponder(nullptr); }
    ModalResponder responder;
};

TEST_F(ModalResponderTest, AnswersTheNextDialogOrTheOpenOne) {
    struct Case {
        const char* answer;
        bool whileOpen;
        int result;
    };
    constexpr Case kCases[] = {
        {"yes", false, 6}, {"No", true, 7}, {"close", true, 0}, {"y&es", true, 6}};
    // "y&es" is reduced to "yes", as is the caption "&Yes", so that button is clicked and gives 6;
    // "close" rejects the dialog and gives 0.
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.answer);
        Question dialog;
        if (c.whileOpen) {
            // The timer is set before RunModal but fires inside exec, when the dialog is already
            // registered as open. The reference to the case holds because RunModal returns within
            // the same pass.
            QTimer::singleShot(0, [this, &c] { responder.Answer(c.answer); });
        } else {
            responder.Answer(c.answer);
        }
        EXPECT_EQ(RunModal(dialog), c.result);
        EXPECT_FALSE(responder.HasPendingAnswer());
    }
}

TEST_F(ModalResponderTest, ATextAnswerFillsTheEditAndAccepts) {
    Question dialog;
    responder.Answer("secret");
    // No button is called "secret", so the text goes to the edit field and the dialog is accepted.
    EXPECT_EQ(RunModal(dialog), QDialog::Accepted);
    EXPECT_EQ(dialog.edit->text(), "secret");
}

TEST_F(ModalResponderTest, RecordsWhatEachDialogShowed) {
    Question dialog;
    responder.Answer("maybe"); // hidden: not an answer, so the edit takes it
    EXPECT_EQ(RunModal(dialog), QDialog::Accepted);
    ASSERT_EQ(responder.Seen().size(), 1u);
    const SeenDialog& seen = responder.Seen().front();
    EXPECT_EQ(seen.title, "Question");
    // Captions are recorded as written, with the '&', and the hidden button is left out.
    EXPECT_EQ(seen.buttons, (QStringList{"&Yes", "No"}));
    EXPECT_EQ(seen.texts, QStringList{"Go on?"});
}

TEST_F(ModalResponderTest, FileDialogsTakeAPath) {
    char pattern[] = "/tmp/qst-ui-XXXXXX";
    // mkdtemp writes the real name over the X's, so the pattern must be a writable array.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path folder(pattern);
    const std::filesystem::path file = folder / "a.pdf";
    std::ofstream(file) << "%PDF-1.4\n";

    responder.Answer(QString::fromStdString(file.string()));
    EXPECT_EQ(GetOpenFilePath(nullptr, "Open", "PDF (*.pdf)"), file);
    // A missing file is refused and the dialog closes instead of waiting for a person.
    responder.Answer(QString::fromStdString((folder / "missing.pdf").string()));
    EXPECT_EQ(GetOpenFilePath(nullptr, "Open", "PDF (*.pdf)"), std::nullopt);
    responder.Answer(QString::fromStdString(folder.string()));
    EXPECT_EQ(BrowseForFolder(nullptr, "Folder"), folder);
    // The word is tried as a button before it is tried as a path.
    responder.Answer("cancel");
    EXPECT_EQ(BrowseForFolder(nullptr, "Folder"), std::nullopt);
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace Vantrel::Ui
