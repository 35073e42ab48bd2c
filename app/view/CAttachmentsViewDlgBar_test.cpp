/*
 * Drives the attachments panel through the running application, then checks the name-cleaning
 * function by itself. The panel test writes a PDF with two attachments, opens it, brings up the
 * panel by command and saves from its list, while a queued callback plays the user in the save
 * dialog. The second test needs no window and feeds embedded file names straight to
 * SuggestedAttachmentName.
 */
#include "app/view/CAttachmentsViewDlgBar.h"

#include "app/shell/C_QST_Application.h"
#include "app/shell/C_QST_Frame.h"
#include "app/shell/ShellCommands.h"
#include "app/view/testing/AttachmentsFixture.h"
#include "app/view/testing/ViewerFixture.h"
#include "tests/fixtures/TextFiles.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTimer>

#include <gtest/gtest.h>

namespace Vantrel::QST {
namespace {

using AttachmentsPanelTest = Testing::ViewerTest;

TEST_F(AttachmentsPanelTest, SavedOnlyUnderTheConfirmedName) {
    const std::filesystem::path file = folder / "attached.pdf";
    Testing::WriteAttachmentsPdf(file);
    ASSERT_NE(Open(file), nullptr);
    C_QST_Frame& frame = *application->Frame();
    frame.SendCommand(Command::kShowAttachments);
    EXPECT_EQ(frame.SideBars().CurrentIndex(), kAttachmentsPanel);
    auto* panel =
        dynamic_cast<CAttachmentsViewDlgBar*>(frame.SideBars().MadePanel(kAttachmentsPanel));
    ASSERT_NE(panel, nullptr);
    QListWidget& list = panel->List();
    ASSERT_EQ(list.count(), 2);
    // The list shows the attachment's own name, here "alpha", while the save dialog below suggests
    // its file name, "evil.sh".
    EXPECT_EQ(list.item(0)->text(), QStringLiteral("alpha"));
    EXPECT_EQ(list.item(1)->text(), QStringLiteral("zeta notes"));

    // The dialog offers the name without its folders; the user confirms another place.
    list.setCurrentRow(0);
    QString suggested;
    const std::filesystem::path chosen = folder / "kept.sh";
    // SaveSelected does not return until the dialog is answered, so the answer is queued first and
    // runs from the dialog's event loop.
    QTimer::singleShot(0, [this, &suggested, &chosen] {
        if (QDialog* dialog = responder.OpenDialog()) {
            if (auto* name = dialog->findChild<QLineEdit*>()) {
                suggested = name->text();
            }
        }
        responder.Answer(QString::fromStdString(chosen.string()));
    });
    EXPECT_EQ(panel->SaveSelected(), chosen);
    EXPECT_EQ(suggested, QStringLiteral("evil.sh"));
    EXPECT_EQ(Testing::ReadTextFile(chosen), "echo 1");
    EXPECT_FALSE(std::filesystem::exists(folder / "evil.sh"));
    EXPECT_EQ(std::filesystem::status(chosen).permissions() & std::filesystem::perms::owner_exec,
              std::filesystem::perms::none)
        << "never made runnable";

    // Cancelled: nothing is written.
    list.setCurrentRow(1);
    // A single shot fires once, so each SaveSelected call needs its own answer queued before it.
    QTimer::singleShot(0, [this] { responder.Answer(QStringLiteral("cancel")); });
    EXPECT_EQ(panel->SaveSelected(), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(folder / "notes.txt"));
    QTimer::singleShot(
        0, [this] { responder.Answer(QString::fromStdString((folder / "notes.txt").string())); });
    ASSERT_TRUE(panel->SaveSelected());
    EXPECT_EQ(Testing::ReadTextFile(folder / "notes.txt"), "the notes\n");
}

TEST(SuggestedAttachmentNameTest, LastPartWithoutControlsOrLeadingDots) {
    // "dir/" has nothing after its last slash and ".." is only leading dots, so both fall back to
    // "attachment". The literal with control characters is split because \x01 followed directly by
    // b would be read as one longer hex escape.
    const std::pair<const char*, const char*> cases[] = {
        {"report.pdf", "report.pdf"},
        {"../../etc/passwd", "passwd"},
        {"C:\\Users\\x\\a.doc", "a.doc"},
        {"dir/", "attachment"},
        {"..", "attachment"},
        {"", "attachment"},
        {".bashrc", "bashrc"},
        {"a\x01"
         "b\x7f.txt",
         "ab.txt"},
    };
    for (const auto& [given, expected] : cases) {
        S_DocumentAttachment attachment;
        attachment.fileName = given;
        EXPECT_EQ(SuggestedAttachmentName(attachment), expected) << given;
    }
}

} // namespace
} // namespace Vantrel::QST
