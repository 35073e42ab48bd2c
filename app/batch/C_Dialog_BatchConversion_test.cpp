/*
 * Drives the batch dialog and the installed command through real widgets and events, in a viewer
 * set up afresh for each test. One test walks the dialog through the conditions for Convert; the
 * other two pass a filled dialog straight to RunBatch and check both the returned summary and the
 * one on screen. Modal windows would block the test, so their answers are queued with the
 * responder before the call that opens them. The command's callbacks let a test look in while a
 * batch or its summary is up.
 */
#include "app/batch/C_Dialog_BatchConversion.h"

#include "app/batch/C_BatchConversionCommand.h"
#include "app/batch/C_BatchProgress.h"
#include "app/shell/C_QST_Frame.h"
#include "app/shell/ShellCommands.h"
#include "app/view/testing/ViewerFixture.h"
#include "tests/fixtures/TextFiles.h"
#include "writers/batch/BatchKinds.h"
#include "writers/batch/testing/BatchFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>

#include <gtest/gtest.h>

namespace Vantrel::Testing {
namespace {

namespace fs = std::filesystem;
using QST::BatchChoices;
using QST::C_Dialog_BatchConversion;
using QST::S_BatchFileResult;

QString Q(const fs::path& path) {
    return QString::fromStdString(path.string());
}

class BatchDialogTest : public ViewerTest {
  protected:
    void SetUp() override {
        ViewerTest::SetUp();
        // The choices outlive a dialog and belong to the process, so they are reset before and
        // after each test; otherwise one test's folder would enable Convert in the next.
        BatchChoices() = {};
        command = QST::InstallBatchConversion(*application);
        ASSERT_NE(command, nullptr);
        fs::create_directories(out);
    }
    void TearDown() override {
        BatchChoices() = {};
        ViewerTest::TearDown();
    }
    // Drops these files on the dialog as a file manager would.
    static void Drop(C_Dialog_BatchConversion& dialog, const std::vector<fs::path>& files) {
        QMimeData data;
        QList<QUrl> urls;
        for (const fs::path& file : files) {
            urls.push_back(QUrl::fromLocalFile(Q(file)));
        }
        data.setUrls(urls);
        // The enter event must be accepted before the drop is sent, as in a real drag. Both are
        // sent synchronously, so the data on the stack outlives their handling.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(&dialog, &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&dialog, &drop);
    }

    QST::C_BatchConversionCommand* command = nullptr;
    fs::path out = folder / "out";
};

TEST_F(BatchDialogTest, ConvertWaitsForFilesAFolderAndTheCodeTypedInAnyCase) {
    C_Dialog_BatchConversion dialog;
    QLineEdit& code = dialog.CodeEdit();
    EXPECT_FALSE(dialog.ConvertButton().isEnabled());
    EXPECT_EQ(dialog.KindBox().currentText(), QStringLiteral("Excel"));
    EXPECT_GE(dialog.KindBox().count(), 9);
    // The beginning of a listed path is a file of its own; the same file twice is one entry.
    EXPECT_EQ(dialog.AddFiles({Q(folder / "a.pdf.old.pdf"), Q(folder / "a.pdf"),
                               Q(folder / "." / "a.pdf"), QString()}),
              2);
    // Four paths leave two entries: the one with "." names a.pdf again, and the empty string is
    // skipped.
    ASSERT_EQ(dialog.FileList().count(), 2);
    // It was added second but sorts before a.pdf.old.pdf.
    EXPECT_EQ(dialog.FileList().item(0)->text(), Q(folder / "a.pdf"));
    QTest::keyClicks(&code, dialog.ConfirmationCode().toLower());
    EXPECT_FALSE(dialog.ConvertButton().isEnabled()); // no folder yet
    dialog.SetOutputFolder(out);
    EXPECT_TRUE(dialog.ConvertButton().isEnabled());
    QTest::keyClick(&code, Qt::Key_Backspace);
    EXPECT_FALSE(dialog.ConvertButton().isEnabled()); // five characters
    // Six characters are put back so that, after the removal, the missing files alone can disable
    // Convert.
    code.setText(dialog.ConfirmationCode().toLower());
    // Remove selected, then a drop adds the files back.
    dialog.FileList().selectAll();
    dialog.RemoveSelected();
    EXPECT_EQ(dialog.FileList().count(), 0);
    EXPECT_FALSE(dialog.ConvertButton().isEnabled());
    // The folder and the typed code are still in place, so the dropped files are all that is
    // needed to enable Convert again.
    Drop(dialog, {folder / "b.xps", folder / "a.pdf"});
    ASSERT_EQ(dialog.FileList().count(), 2);
    EXPECT_TRUE(dialog.ConvertButton().isEnabled());
    // A wrong code is told; a new code is shown and the edit emptied.
    const QString first = dialog.ConfirmationCode();
    // The code is random, so the fixed wrong answer is swapped in the one case where it would be
    // right. It has six characters because a shorter one would leave the button disabled and the
    // click without effect.
    code.setText(first == QStringLiteral("AAAAAA") ? QStringLiteral("BBBBBB")
                                                   : QStringLiteral("AAAAAA"));
    // Queued first, because the click returns only after the error message has been closed.
    responder.Answer(QStringLiteral("ok"));
    dialog.ConvertButton().click();
    EXPECT_NE(LastDialogText().find("do not match"), std::string::npos) << LastDialogText();
    EXPECT_NE(dialog.ConfirmationCode(), first);
    EXPECT_TRUE(code.text().isEmpty());
    // A dialog not yet finished also has this result, so the check shows that the wrong code did
    // not accept it.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    code.setText(dialog.ConfirmationCode().toLower());
    dialog.ConvertButton().click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The folder is remembered by the next dialog of this program run.
    const C_Dialog_BatchConversion next;
    // The search by type finds the folder edit, which is created before the code edit; a new line
    // edit placed ahead of it would break this check.
    EXPECT_EQ(next.findChild<QLineEdit*>()->text(), Q(out));
}

// A batch over good and bad files from the viewer: the good ones convert, the bad ones are in
// the summary with their messages, and the viewer goes on.
TEST_F(BatchDialogTest, TheSummaryNamesEveryFailureAndTheViewerGoesOn) {
    const BatchFolder inputs = MakeBatchFolder(folder / "in");
    C_Dialog_BatchConversion dialog;
    std::vector<QString> paths;
    for (const fs::path& file : inputs.All()) {
        dialog.AddFiles({Q(file)});
    }
    dialog.SetOutputFolder(out);
    dialog.KindBox().setCurrentText(QStringLiteral("Text"));
    QStringList summaryRows;
    QString headline;
    // The summary dialog is a local of RunBatch, so its texts are copied out here while it exists.
    // The hook receives a plain widget, so the parts are found by their object names.
    command->onSummary = [&](QWidget& summary) {
        headline = summary.findChild<QLabel*>(QStringLiteral("headline"))->text();
        auto* results = summary.findChild<QTreeWidget*>(QStringLiteral("results"));
        for (int i = 0; i < results->topLevelItemCount(); ++i) {
            summaryRows.push_back(results->topLevelItem(i)->text(0) + " | " +
                                  results->topLevelItem(i)->text(1));
        }
    };
    responder.Answer(QStringLiteral("close"));
    const QST::S_BatchSummary summary = command->RunBatch(dialog);
    EXPECT_EQ(summary.Converted(), 3U);
    EXPECT_EQ(headline, QStringLiteral("3 of 6 files converted."));
    // Rows come in the order of the dialog's sorted list, not in the order the files were added,
    // and the indexes below rely on that.
    ASSERT_EQ(summaryRows.size(), 6);
    EXPECT_TRUE(summaryRows[0].startsWith(Q(inputs.brokenXps))) << summaryRows[0].toStdString();
    EXPECT_TRUE(summaryRows[0].contains(QStringLiteral("unsafe"))) << summaryRows[0].toStdString();
    EXPECT_TRUE(summaryRows[1].contains(QStringLiteral("not a PDF or XPS file")));
    EXPECT_TRUE(summaryRows[3].contains(QStringLiteral("Converted to report (2).txt")));
    // The written file is read too, since a row in the summary alone would not prove that the text
    // reached the disk.
    EXPECT_NE(ReadTextFile(out / "report (2).txt").find(BatchPageText("report", 3)),
              std::string::npos);
    // RunBatch stores the row of the chosen kind, counted from 0, so "Text" is the ninth entry.
    EXPECT_EQ(BatchChoices().kindIndex, 8);
    EXPECT_FALSE(command->Running());
    // The viewer is alive and takes the next command.
    ASSERT_NE(application->Frame(), nullptr);
    EXPECT_TRUE(application->Frame()->isVisible());
    Open(folder / "in" / "report.pdf");
    EXPECT_EQ(TabCount(), 1);
}

// Esc in the progress window ends the batch after the page in hand: the files before are
// complete, the summary says where it stopped.
TEST_F(BatchDialogTest, EscStopsTheBatchAfterTheCurrentPage) {
    for (const char* name : {"a", "b", "c"}) {
        // Four pages in each file leave room to stop inside the second one.
        WriteBatchPdf(folder / "in" / (std::string(name) + ".pdf"), name, 4);
    }
    C_Dialog_BatchConversion dialog;
    for (const char* name : {"a", "b", "c"}) {
        dialog.AddFiles({Q(folder / "in" / (std::string(name) + ".pdf"))});
    }
    dialog.SetOutputFolder(out);
    dialog.KindBox().setCurrentText(QStringLiteral("RTF Standard"));
    bool pressed = false;
    command->onProgress = [&](QST::C_BatchProgress& progress) {
        // In the second file, once its first page is under way.
        if (!pressed && progress.CurrentFile() == 1 && progress.Dialog().isVisible()) {
            pressed = true;
            // The key is posted, not sent, so it waits in the queue until the progress window
            // handles events. The queue takes ownership, which is why the event is made with new.
            QCoreApplication::postEvent(
                &progress.Dialog(),
                new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        }
    };
    QString headline;
    command->onSummary = [&](QWidget& summary) {
        headline = summary.findChild<QLabel*>(QStringLiteral("headline"))->text();
    };
    responder.Answer(QStringLiteral("close"));
    const QST::S_BatchSummary summary = command->RunBatch(dialog);
    ASSERT_TRUE(pressed);
    ASSERT_EQ(summary.files.size(), 3U);
    const S_BatchFileResult* stopped = summary.StoppedAt();
    ASSERT_NE(stopped, nullptr) << headline.toStdString();
    // Comparing addresses works because StoppedAt returns a pointer into the summary's own file
    // list.
    EXPECT_EQ(stopped, &summary.files[1]);
    // Only an upper bound is checked: fewer than all 4 pages shows that the file was cut short.
    EXPECT_LT(stopped->pagesDone, 4);
    EXPECT_EQ(summary.files[0].status, S_BatchFileResult::Status::Converted);
    EXPECT_TRUE(headline.contains(QStringLiteral("Stopped after page"))) << headline.toStdString();
    // Only complete outputs are read, and each must hold the text of page 4, its last. The stem of
    // the input, "a" for a.pdf, is the title its pages were written with.
    for (const S_BatchFileResult& file : summary.files) {
        if (file.status == S_BatchFileResult::Status::Converted) {
            const std::string title = file.input.stem().string();
            EXPECT_NE(ReadTextFile(file.output).find(BatchPageText(title, 4)), std::string::npos);
        }
    }
    // The third file must be listed although the batch never reached it.
    EXPECT_EQ(summary.files.back().status, S_BatchFileResult::Status::NotStarted);
}

} // namespace
} // namespace Vantrel::Testing
